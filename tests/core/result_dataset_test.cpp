/*
 * Checks how ResultDataset reports its changes to one observer and to its AfterScroll callback,
 * how record numbers move, how values are cut to field sizes in bytes, and which misuse throws. A
 * Recorder logs each notice with the record number read at that moment, so each expected vector
 * fixes both the order of notices and the position when each came. ResultDatasetUpdate objects
 * hold back the "changed" notice until the outermost one ends, while movement notices still come
 * at once. Most tests start from DefineTwoFields, which leaves an active, empty dataset of two
 * string fields.
 */
#include "result_dataset.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace qivobus {
namespace {

// Records what the dataset tells, with the record number at that moment.
class Recorder : public ResultDatasetObserver {
 public:
  // Hooks both channels in the constructor, so every notice from here on lands in events; attach
  // it after setup to record only what follows.
  explicit Recorder(ResultDataset& dataset) : dataset_(dataset) {
    dataset_.SetObserver(this);
    // RecNo is read when the callback runs, so the log shows the position after the move.
    dataset_.AfterScroll = [this] { events.push_back("scroll " + RecNo()); };
  }
  void DatasetAboutToChange() override { events.push_back("about"); }
  void DatasetChanged() override { events.push_back("changed"); }
  void CurrentRecordChanged() override { events.push_back("current " + RecNo()); }

  std::vector<std::string> events;

 private:
  std::string RecNo() const { return std::to_string(dataset_.RecNo()); }
  ResultDataset& dataset_;
};

void DefineTwoFields(ResultDataset& dataset) {
  dataset.Clear();
  dataset.ClearFields();
  dataset.AddStringField("a", 4);
  dataset.AddStringField("b", 3);
  dataset.CreateDataSet();
}

TEST(ResultDatasetTest, AppendScrollsWhileUnpostedPostAndCreateDoNot) {
  ResultDataset dataset;
  Recorder recorder(dataset);
  DefineTwoFields(dataset);
  // Defining the fields yields five about/changed pairs, as many as the calls in DefineTwoFields;
  // they are cleared so the next check sees only record work.
  EXPECT_EQ(recorder.events,
            (std::vector<std::string>{"about", "changed", "about", "changed", "about", "changed",
                                      "about", "changed", "about", "changed"}));
  recorder.events.clear();

  dataset.Append();
  dataset.SetField("a", "x");
  dataset.Post();
  dataset.Append();
  dataset.Post();
  dataset.First();

  // An unposted appended record has number -1, so Append tells a move to -1; Post tells a change
  // but no move, and First then moves to record 1.
  EXPECT_EQ(recorder.events,
            (std::vector<std::string>{"about", "changed", "current -1", "scroll -1",  // append
                                      "about", "changed",                             // post
                                      "about", "changed", "current -1", "scroll -1",  // append
                                      "about", "changed",                             // post
                                      "current 1", "scroll 1"}));                     // first
  EXPECT_EQ(dataset.RecNo(), 1);
  EXPECT_EQ(dataset.RecordCount(), 2);
}

TEST(ResultDatasetTest, UpdateTellsChangesOnceAroundAllAndMovesAsTheyHappen) {
  ResultDataset dataset;
  Recorder recorder(dataset);
  {
    // The first change inside the outer update tells "about" once; later changes, those in the
    // nested update included, add nothing until the outer one ends.
    const ResultDatasetUpdate outer(dataset);
    DefineTwoFields(dataset);
    dataset.Append();
    dataset.Post();
    {
      const ResultDatasetUpdate inner(dataset);
      dataset.Append();
      dataset.Post();
    }
    // The inner end is not the end of the update.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"about", "current -1", "scroll -1",
                                                         "current -1", "scroll -1"}));
  }
  // "changed" came when the outer update closed; First after it still tells its move at once.
  dataset.First();
  EXPECT_EQ(recorder.events,
            (std::vector<std::string>{"about", "current -1", "scroll -1", "current -1", "scroll -1",
                                      "changed", "current 1", "scroll 1"}));
  EXPECT_EQ(dataset.RecordCount(), 2);

  // An update that changes nothing tells nothing; after it, changes are told one by one again.
  recorder.events.clear();
  { const ResultDatasetUpdate idle(dataset); }
  EXPECT_TRUE(recorder.events.empty());
  dataset.Clear();
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"about", "changed"}));
  // An EndUpdate with no open update to match it throws.
  EXPECT_THROW(dataset.EndUpdate(), std::logic_error);
}

TEST(ResultDatasetTest, ValueIsCutToTheFieldSizeInBytes) {
  ResultDataset dataset;
  DefineTwoFields(dataset);
  dataset.Append();
  // Three bytes of a four-byte field, then a double-byte character cut in half.
  dataset.SetField("a", "abc\xB1\xB1");
  dataset.SetField("b", "xy");
  dataset.Post();
  // Cutting is by bytes, not characters: of the five bytes given, the first four stay, "abc" plus
  // half of the double-byte character. Record numbers here start at 1 and field indexes at 0.
  EXPECT_EQ(dataset.Value(1, 0), "abc\xB1");
  EXPECT_EQ(dataset.Value(1, 1), "xy");
}

TEST(ResultDatasetTest, RecNoIsZeroWhenClosedOrEmptyAndPostedRecordStaysCurrent) {
  ResultDataset dataset;
  EXPECT_EQ(dataset.RecNo(), 0);
  EXPECT_FALSE(dataset.Active());
  DefineTwoFields(dataset);
  EXPECT_EQ(dataset.RecNo(), 0);
  dataset.Append();
  // -1 marks the appended record until Post gives it a number; 0 means closed or empty.
  EXPECT_EQ(dataset.RecNo(), -1);
  dataset.Post();
  EXPECT_EQ(dataset.RecNo(), 1);
  dataset.Clear();
  EXPECT_EQ(dataset.RecNo(), 0);
  EXPECT_EQ(dataset.RecordCount(), 0);
  EXPECT_FALSE(dataset.Active());
}

TEST(ResultDatasetTest, MoveToScrollsOnlyWhenItMoves) {
  ResultDataset dataset;
  DefineTwoFields(dataset);
  for (int i = 0; i < 3; ++i) {
    dataset.Append();
    dataset.Post();
  }
  dataset.First();
  Recorder recorder(dataset);
  // Already at record 1, so nothing is told.
  dataset.MoveTo(1);
  EXPECT_TRUE(recorder.events.empty());
  dataset.MoveTo(3);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"current 3", "scroll 3"}));
  // Valid numbers run from 1 to RecordCount; a refused move leaves the position where it was.
  EXPECT_THROW(dataset.MoveTo(0), std::out_of_range);
  EXPECT_THROW(dataset.MoveTo(4), std::out_of_range);
  EXPECT_EQ(dataset.RecNo(), 3);
}

// Append and First need a created dataset; SetField and Post need an Append first; no field can be
// added once the dataset is created; Value(1, 0) is out of range while the only record is still
// unposted.
TEST(ResultDatasetTest, MisuseIsRejected) {
  ResultDataset dataset;
  EXPECT_THROW(dataset.Append(), std::logic_error);
  EXPECT_THROW(dataset.First(), std::logic_error);
  DefineTwoFields(dataset);
  EXPECT_THROW(dataset.SetField("a", "x"), std::logic_error);
  EXPECT_THROW(dataset.Post(), std::logic_error);
  EXPECT_THROW(dataset.AddStringField("c", 1), std::logic_error);
  dataset.Append();
  EXPECT_THROW(dataset.SetField("no such field", "x"), std::logic_error);
  EXPECT_THROW(dataset.Value(1, 0), std::out_of_range);
}

}  // namespace
}  // namespace qivobus
