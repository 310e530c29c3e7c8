#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace qivobus {

// Told of every change so that a view (the result grid) can follow the data.
class ResultDatasetObserver {
 public:
  virtual ~ResultDatasetObserver() = default;
  // Around every change of fields or records (clear, define, create, append,
  // post); between BeginUpdate and EndUpdate, once around them all.
  virtual void DatasetAboutToChange() {}
  virtual void DatasetChanged() {}
  // After the current record moved (the same moment AfterScroll fires).
  virtual void CurrentRecordChanged() {}
};

// The in-memory dataset behind the result grid: string fields of a fixed size
// in bytes, filled by append and post, walked by record number.
class ResultDataset {
 public:
  struct Field {
    std::string name;  // GBK; also the grid's column title
    std::size_t size;  // bytes; a longer value is stored cut to this many bytes
  };

  // Fired after every append and every move of the current record, never on
  // post, clear or create. RecNo() is -1 while an appended record is unposted.
  std::function<void()> AfterScroll;

  void SetObserver(ResultDatasetObserver* observer) { observer_ = observer; }

  // Until the matching EndUpdate, the observer hears DatasetAboutToChange
  // before the first change and DatasetChanged only at the end, so that a
  // grid follows a whole fill at once instead of once per record. Moves of
  // the current record and AfterScroll are still told as they happen. Pairs
  // may nest; ResultDatasetUpdate pairs them on every path.
  void BeginUpdate() { ++updateDepth_; }
  void EndUpdate();

  // Drops every record (the dataset is closed afterwards).
  void Clear();
  void ClearFields();
  void AddStringField(const std::string& name, std::size_t size);
  // Opens the dataset empty with the defined fields.
  void CreateDataSet();
  // Starts a new record at the end; it becomes current with RecNo() -1.
  void Append();
  // Sets a field of the record being appended, cut to the field's size.
  // Throws std::logic_error when no record is being appended or the field is unknown.
  void SetField(const std::string& name, const std::string& value);
  // Saves the record being appended; it stays current.
  void Post();
  // Moves to the first record (when there is one) and fires AfterScroll.
  void First();
  // Makes record recNo (1..RecordCount()) current; fires AfterScroll when it
  // moved. Throws std::out_of_range for a number out of range.
  void MoveTo(int recNo);

  bool Active() const { return active_; }
  // 1..N for a saved record in fill order; -1 while appending; 0 when empty or closed.
  int RecNo() const;
  int RecordCount() const { return static_cast<int>(records_.size()); }
  const std::vector<Field>& Fields() const { return fields_; }
  // Stored value of field column of record recNo (1-based). Throws std::out_of_range.
  const std::string& Value(int recNo, int column) const;

 private:
  void WillChange();
  void DidChange();
  void Scrolled();

  std::vector<Field> fields_;
  std::vector<std::vector<std::string>> records_;
  std::vector<std::string> pending_;
  bool active_ = false;
  bool appending_ = false;
  int current_ = 0;  // 1-based; 0 none
  ResultDatasetObserver* observer_ = nullptr;
  int updateDepth_ = 0;
  bool changeHeld_ = false;  // DatasetChanged owed at the end of the update
};

// Holds a dataset's change notifications for as long as it lives.
class ResultDatasetUpdate {
 public:
  explicit ResultDatasetUpdate(ResultDataset& dataset) : dataset_(dataset) {
    dataset_.BeginUpdate();
  }
  ~ResultDatasetUpdate() { dataset_.EndUpdate(); }
  ResultDatasetUpdate(const ResultDatasetUpdate&) = delete;
  ResultDatasetUpdate& operator=(const ResultDatasetUpdate&) = delete;

 private:
  ResultDataset& dataset_;
};

}  // namespace qivobus
