/*
 * Keeps the result grid's records in memory and tells one observer of each change. Fields are
 * defined while the dataset is closed, and CreateDataSet opens it. Each record is built by Append,
 * SetField and Post, and First or MoveTo walk the saved records. WillChange and DidChange bracket
 * every change, and BeginUpdate and EndUpdate merge these into one pair. Moves of the current
 * record go through Scrolled.
 */
#include "result_dataset.h"

#include <stdexcept>

namespace qivobus {

void ResultDataset::WillChange() {
  if (updateDepth_ > 0) {
    // Only the first change of an update announces itself, and changeHeld_ records that one
    // DatasetChanged is now owed.
    if (changeHeld_) return;
    changeHeld_ = true;
  }
  if (observer_ != nullptr) observer_->DatasetAboutToChange();
}

void ResultDataset::DidChange() {
  if (updateDepth_ > 0) return;  // told once, at the end of the update
  if (observer_ != nullptr) observer_->DatasetChanged();
}

void ResultDataset::EndUpdate() {
  if (updateDepth_ == 0) throw std::logic_error("EndUpdate without BeginUpdate");
  // Only the outermost EndUpdate pays the owed notice, and only if something changed. Begin,
  // Begin, Append, End, End gives one DatasetChanged at the last End, and an update with no change
  // gives none.
  if (--updateDepth_ > 0 || !changeHeld_) return;
  changeHeld_ = false;
  if (observer_ != nullptr) observer_->DatasetChanged();
}

void ResultDataset::Scrolled() {
  if (observer_ != nullptr) observer_->CurrentRecordChanged();
  if (AfterScroll) AfterScroll();
}

void ResultDataset::Clear() {
  WillChange();
  records_.clear();
  pending_.clear();
  appending_ = false;
  // The fields survive, but the dataset is closed, so CreateDataSet must run again before the next
  // Append.
  active_ = false;
  current_ = 0;
  DidChange();
}

void ResultDataset::ClearFields() {
  if (active_) throw std::logic_error("fields cannot change while the dataset is open");
  WillChange();
  fields_.clear();
  DidChange();
}

void ResultDataset::AddStringField(const std::string& name, std::size_t size) {
  if (active_) throw std::logic_error("fields cannot change while the dataset is open");
  WillChange();
  fields_.push_back(Field{name, size});
  DidChange();
}

void ResultDataset::CreateDataSet() {
  WillChange();
  records_.clear();
  pending_.clear();
  appending_ = false;
  active_ = true;
  current_ = 0;
  DidChange();
}

void ResultDataset::Append() {
  if (!active_) throw std::logic_error("cannot append to a closed dataset");
  // Starting a new record saves the one still being appended, as posting would.
  if (appending_) Post();
  // The earlier Post gives the previous record its own change pair before this record's pair
  // begins.
  WillChange();
  pending_.assign(fields_.size(), std::string());
  appending_ = true;
  DidChange();
  Scrolled();
}

void ResultDataset::SetField(const std::string& name, const std::string& value) {
  if (!appending_) throw std::logic_error("no record is being appended");
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (fields_[i].name == name) {
      // Cut by bytes, even inside a double-byte character: the display drops
      // the half. The unposted record is not on show, so no one is told.
      pending_[i] = value.substr(0, fields_[i].size);
      return;
    }
  }
  throw std::logic_error("no field named " + name);
}

void ResultDataset::Post() {
  if (!appending_) throw std::logic_error("no record is being appended");
  WillChange();
  records_.push_back(std::move(pending_));
  pending_.clear();
  appending_ = false;
  // The posted record becomes current, so the third post makes current_ 3.
  current_ = RecordCount();
  DidChange();
}

void ResultDataset::First() {
  if (!active_) throw std::logic_error("cannot move in a closed dataset");
  if (appending_) Post();
  current_ = records_.empty() ? 0 : 1;
  Scrolled();
}

void ResultDataset::MoveTo(int recNo) {
  // The range is checked before a pending record is posted. With two saved records and one being
  // appended, MoveTo(3) throws.
  if (recNo < 1 || recNo > RecordCount()) {
    throw std::out_of_range("record number " + std::to_string(recNo) + " is out of range");
  }
  if (appending_) Post();
  if (recNo == current_) return;
  current_ = recNo;
  Scrolled();
}

int ResultDataset::RecNo() const {
  if (appending_) return -1;
  if (!active_) return 0;
  return current_;
}

const std::string& ResultDataset::Value(int recNo, int column) const {
  if (recNo < 1 || recNo > RecordCount()) {
    throw std::out_of_range("record number " + std::to_string(recNo) + " is out of range");
  }
  return records_[recNo - 1].at(static_cast<std::size_t>(column));
}

}  // namespace qivobus
