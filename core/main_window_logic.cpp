#include "main_window_logic.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "data_file.h"
#include "gbk_like.h"
#include "line_texts.h"
#include "search_builder.h"
#include "sqlite_table.h"
#include "texts.h"

namespace qivobus {

namespace {

// Field sizes of the result grid, in bytes.
constexpr std::size_t kLineFieldSize = 28;
constexpr std::size_t kRouteFieldSize = 35;
constexpr std::size_t kRemarksFieldSize = 29;

constexpr int kNarrowInputWidth = 113;
constexpr int kWideInputWidth = 200;

// Every row of a loaded answer as bus lines.
std::vector<BusLine> ReadBusLines(TSQLiteTable& table) {
  std::vector<BusLine> lines;
  lines.reserve(table.Rows());
  for (; !table.AtEnd(); table.Advance()) {
    auto column = [&table](std::string_view name) { return table.TextAt(table.ColumnIndex(name)); };
    BusLine line;
    line.lm = column("lm");
    line.start = column("start");
    line.bz = column("bz");
    line.sj = column("sj");
    line.pj = column("pj");
    line.sh = column("sh");
    line.xh = column("xh");
    line.id = column("id");
    lines.push_back(std::move(line));
  }
  return lines;
}

// Empties the pending search when a run ends, however it ends.
class PendingSearchReset {
 public:
  explicit PendingSearchReset(std::optional<PendingSearch>& pending) : pending_(pending) {}
  ~PendingSearchReset() { pending_.reset(); }
  PendingSearchReset(const PendingSearchReset&) = delete;
  PendingSearchReset& operator=(const PendingSearchReset&) = delete;

 private:
  std::optional<PendingSearch>& pending_;
};

}  // namespace

MainWindowLogic::MainWindowLogic(MainWindowView& view, CoreSettings settings)
    : view_(view), settings_(std::move(settings)) {
  dataset_.AfterScroll = [this] { ClientDataSet1AfterScroll(); };
}

void MainWindowLogic::FormCreate() {
  LoadSavedCity();
  // The mode command below sets the mode the window starts in.
  state_.qtype = QueryMode::StationToStation;
  view_.SelectStartupSkin();
  N2Click();
  Button200Click();
  view_.SendVisitPing();
}

void MainWindowLogic::LoadSavedCity() {
  ReadSavedCity();
  state_.weburl = settings_.serviceAddress;
  view_.SetGroupBox1Caption(texts::CurrentCityPrefix() + state_.curcity);
}

void MainWindowLogic::ReadSavedCity() {
  std::string city = texts::DefaultCityName();
  std::string cid = "1";
  {
    auto db = OpenDataFile(settings_.dataFile);
    auto table = db->Query(statements::kSavedCity);
    if (!table->AtEnd()) {
      city = table->TextAt(table->ColumnIndex("city"));
      cid = table->TextAt(table->ColumnIndex("cid"));
    }
  }
  state_.curcity = std::move(city);
  state_.curcid = std::move(cid);
}

void MainWindowLogic::SelectMode(QueryMode mode) {
  const bool twoInputs = mode == QueryMode::StationToStation;
  switch (mode) {
    case QueryMode::Line:
      view_.SetSm1Caption(texts::LineModeCaption());
      break;
    case QueryMode::Station:
      view_.SetSm1Caption(texts::StationModeCaption());
      break;
    case QueryMode::StationToStation:
      view_.SetSm1Caption(texts::StationToStationModeCaption());
      break;
  }
  state_.qtype = mode;
  view_.SetSecondInputVisible(twoInputs);
  view_.SetQ1Width(twoInputs ? kNarrowInputWidth : kWideInputWidth);
  view_.ClearQ1();
  view_.ClearQ2();
}

void MainWindowLogic::N2Click() { SelectMode(QueryMode::Line); }
void MainWindowLogic::N3Click() { SelectMode(QueryMode::Station); }
void MainWindowLogic::N4Click() { SelectMode(QueryMode::StationToStation); }

void MainWindowLogic::Button1Click() {
  // Tested as typed: a q1 of blanks only still searches.
  const std::string q1 = view_.Q1Text();
  if (q1.empty()) return;
  const std::string q2 =
      state_.qtype == QueryMode::StationToStation ? view_.Q2Text() : std::string();
  state_.qsql = ModeSearch(state_.qtype, state_.curcid, q1, q2);
  Button200Click();
}

void MainWindowLogic::Button200Click() {
  PendingSearchReset resetPending(state_.qsql);
  std::vector<BusLine> lines;
  {
    auto db = OpenDataFile(settings_.dataFile);
    // The file's texts are GBK; the engine's own LIKE would read them as UTF-8.
    UseGbkLike(*db);
    if (!state_.qsql) state_.qsql = ListingSearch(state_.curcid);
    auto table = db->Query(state_.qsql->statement, state_.qsql->values);
    // Everything is read before anything on show changes, so a failing read
    // leaves the previous result in place; the file is closed before the
    // window is touched.
    lines = ReadBusLines(*table);
  }
  if (lines.empty()) {
    view_.ShowWarning(texts::NothingFoundWarning());
    return;
  }

  const std::size_t count = lines.size();
  state_.infos.assign(count, std::string());
  state_.titles.assign(count, std::string());
  state_.busids.assign(count, std::string());

  {
    // The grid follows the whole fill at once, not once per record;
    // AfterScroll still fires for every append.
    const ResultDatasetUpdate update(dataset_);
    dataset_.Clear();
    dataset_.ClearFields();
    dataset_.AddStringField(texts::LineFieldName(), kLineFieldSize);
    dataset_.AddStringField(texts::RouteFieldName(), kRouteFieldSize);
    dataset_.AddStringField(texts::RemarksFieldName(), kRemarksFieldSize);
    dataset_.CreateDataSet();

    for (std::size_t k = 0; k < count; ++k) {
      BusLine& line = lines[k];
      dataset_.Append();
      dataset_.SetField(texts::LineFieldName(), line.lm);
      dataset_.SetField(texts::RouteFieldName(), line.start);
      dataset_.SetField(texts::RemarksFieldName(), line.bz);
      dataset_.Post();
      state_.infos[k] = LineDetails(line);
      state_.titles[k] = LineTitle(state_.curcity, line);
      state_.busids[k] = std::move(line.id);  // the line is not read again
    }
  }

  dataset_.First();
  view_.SetGroupBox2Caption(texts::ResultCaptionPrefix() + std::to_string(count) +
                            texts::ResultCaptionSuffix());
}

void MainWindowLogic::showxx() {
  const int recNo = dataset_.RecNo();
  // Nothing to show while a record is being appended or before any result.
  if (recNo <= 0 || !dataset_.Active()) return;
  const auto row = static_cast<std::size_t>(recNo - 1);
  if (row >= state_.titles.size() || row >= state_.infos.size() || row >= state_.busids.size()) {
    return;
  }
  view_.SetGroupBox3Caption(state_.titles[row]);
  view_.SetXxxxCaption(state_.infos[row]);
  state_.weburl = LinePageAddress(settings_.serviceAddress, state_.busids[row]);
  view_.SetLabel1Visible(true);
  view_.SetLabel1Colour(view_.Label1Colour() == kNavy ? kRed : kNavy);
}

void MainWindowLogic::ClientDataSet1AfterScroll() { showxx(); }

void MainWindowLogic::DBGridEh1CellClick() { showxx(); }

void MainWindowLogic::N8Click() {
  // Taken from what the window shows, not from the per-row lists.
  const std::string text = view_.GroupBox3Caption() + "\r\n" + view_.XxxxCaption();
  view_.SetClipboardText(text);
  view_.ShowInformation(texts::CopyConfirmation());
}

void MainWindowLogic::Label1Click() { view_.OpenAddress(state_.weburl); }

void MainWindowLogic::Label2Click() { view_.OpenAddress(settings_.serviceAddress + "/"); }

void MainWindowLogic::SetCurrentCity(const std::string& name, const std::string& id) {
  view_.SetGroupBox1Caption(texts::CurrentCityPrefix() + name);
  state_.curcity = name;
  state_.curcid = id;
}

}  // namespace qivobus
