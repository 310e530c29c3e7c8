/*
 * Builds a reproducible encrypted data file of bus lines for the benchmarks, once per process.
 * MakeSharedFile creates the schema and five cities inside one transaction. LineMaker invents GBK
 * station names from a seeded generator and inserts lines whose forward and return station lists
 * are comma-joined. Stations from the large city's first line are kept as search terms.
 */
#include "synthetic_data_file.h"

#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

#include "gbk.h"
#include "schema.h"
#include "scratch_folder.h"
#include "sqlite_database.h"

namespace qivobus::bench {

namespace {

constexpr const char* kPassPhrase = "benc12345678";

// Characters of place names, as they come in real station lists.
constexpr const char* kNameCharacters =
    "东南西北中新大小上下山水河湖海江桥港湾口岗坪塘村庄园林花石龙凤金银长安平和兴华民福光明"
    "红星人文化学校医院公园广场市场商城街道路巷门楼厂工业科技体育宝盛泰康乐富贵天地云霞月春"
    "秋松柏竹梅兰桃李杏荷沙田岭坑头尾角塔寺庙宫府城关营屯堡";
constexpr const char* kNameEndings[] = {"", "站", "路口", "总站", "街", "村", "北", "东", "中心"};
constexpr const char* kRemarks[] = {"空调车，全程票价2元", "九龙巴士", "城巴",
                                    "分段收费，刷卡八折",  "普通车",   "夜班线路"};
constexpr const char* kHours[] = {"首班6:00 末班22:30", "首班5:30 末班23:00",
                                  "首班22:00 末班次日5:00"};
constexpr const char* kFares[] = {"票价:2元", "票价:1元", "分段收费 2-6元"};

class LineMaker {
 public:
  LineMaker() {
    // The name characters, each as its two GBK bytes.
    const std::string gbk = Utf8ToGbk(kNameCharacters);
    // Each character is two GBK bytes, so the string is cut into two-byte pairs; an odd trailing
    // byte would be dropped.
    for (std::size_t i = 0; i + 1 < gbk.size(); i += 2) characters_.push_back(gbk.substr(i, 2));
    for (const char* ending : kNameEndings) endings_.push_back(Utf8ToGbk(ending));
    for (const char* text : kRemarks) remarks_.push_back(Utf8ToGbk(text));
    for (const char* text : kHours) hours_.push_back(Utf8ToGbk(text));
    for (const char* text : kFares) fares_.push_back(Utf8ToGbk(text));
    road_ = Utf8ToGbk("路");
    night_ = Utf8ToGbk("夜");
  }

  // A city's stock of station names; a line picks its stations from it.
  std::vector<std::string> Stations(int count) {
    std::vector<std::string> stations;
    for (int i = 0; i < count; ++i) {
      std::string name;
      // Each name is 2 to 4 characters plus an ending, which may be empty.
      for (int c = Between(2, 4); c > 0; --c) name += Pick(characters_);
      name += Pick(endings_);
      stations.push_back(std::move(name));
    }
    return stations;
  }

  void InsertLines(TSQLiteDatabase& db, const std::string& cid, int count,
                   const std::vector<std::string>& stations) {
    for (int k = 1; k <= count; ++k) {
      std::vector<std::string> route;
      // A route is 20 to 40 stations drawn with replacement, so a station can appear more than
      // once in it.
      for (int s = Between(20, 40); s > 0; --s) route.push_back(Pick(stations));
      std::string sh = Joined(route.begin(), route.end());
      // Most lines run back the same way; a loop line has no return list.
      std::string xh = k % 10 == 0 ? std::string() : Joined(route.rbegin(), route.rend());
      // Every 25th line is a night line: k = 25 gives the night character, then "25", then the
      // road character.
      std::string lm = (k % 25 == 0 ? night_ : std::string()) + std::to_string(k) + road_;
      std::string start = route.front() + "-->" + route.back();
      db.Execute(
          "INSERT INTO bus (cid, id, lm, start, bz, sj, pj, sh, xh) "
          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
          BindValues{cid, "c" + cid + "-" + std::to_string(k), std::move(lm), std::move(start),
                     Pick(remarks_), Pick(hours_), Pick(fares_), std::move(sh), std::move(xh)});
      // The large city's first route supplies the search stations, so the searches are sure to
      // find at least this line.
      if (cid == kLargeCityId && k == 1) firstLargeRoute_ = route;
    }
  }

  static constexpr const char* kLargeCityId = "2";
  const std::vector<std::string>& FirstLargeRoute() const { return firstLargeRoute_; }

 private:
  // Both bounds are inclusive, since uniform_int_distribution draws from the closed range.
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  const std::string& Pick(const std::vector<std::string>& from) {
    return from[static_cast<std::size_t>(Between(0, static_cast<int>(from.size()) - 1))];
  }
  template <typename It>
  static std::string Joined(It begin, It end) {
    std::string joined;
    for (It it = begin; it != end; ++it) {
      if (!joined.empty()) joined += ',';
      joined += *it;
    }
    return joined;
  }

  std::mt19937 random_{20260121};  // the same file on every run
  std::vector<std::string> characters_, endings_, remarks_, hours_, fares_;
  std::string road_, night_;
  std::vector<std::string> firstLargeRoute_;
};

// The folder is declared first so that it is destroyed last, after the data that names a path
// inside it.
struct SharedFile {
  ScratchFolder folder;
  SyntheticDataFile data;
};

std::unique_ptr<SharedFile> MakeSharedFile() {
  auto shared = std::make_unique<SharedFile>();
  SyntheticDataFile& data = shared->data;
  data.file.fileName = shared->folder.PathOf(kDataFileName);
  data.file.passPhrase = kPassPhrase;
  data.smallCity = SyntheticCity{Utf8ToGbk("小城"), "1"};
  data.largeCity = SyntheticCity{Utf8ToGbk("大城"), LineMaker::kLargeCityId};

  LineMaker maker;
  auto db = OpenDataFile(data.file);
  // One transaction around all the inserts keeps each of the thousands of single-row statements
  // from committing on its own.
  db->Execute("BEGIN");
  CreateSchema(*db);
  db->Execute("INSERT INTO sheng (sheng) VALUES (?)", BindValues{Utf8ToGbk("某省")});
  const SyntheticCity others[] = {
      {Utf8ToGbk("甲城"), "3"}, {Utf8ToGbk("乙城"), "4"}, {Utf8ToGbk("丙城"), "5"}};
  for (const SyntheticCity& city :
       {data.smallCity, data.largeCity, others[0], others[1], others[2]}) {
    db->Execute("INSERT INTO city (scity, city, id) VALUES (?, ?, ?)",
                BindValues{Utf8ToGbk("某省"), city.name, city.id});
  }
  // The configured city is the large one.
  db->Execute("INSERT INTO uconf (id, city, cid) VALUES (1, ?, ?)",
              BindValues{data.largeCity.name, data.largeCity.id});
  // Other cities' lines come before and after, so the city's rows are spread
  // over the file as in a real one.
  maker.InsertLines(*db, others[0].id, 1000, maker.Stations(800));
  maker.InsertLines(*db, data.smallCity.id, kSmallCityLines, maker.Stations(400));
  maker.InsertLines(*db, others[1].id, 1000, maker.Stations(800));
  maker.InsertLines(*db, data.largeCity.id, kLargeCityLines, maker.Stations(1500));
  maker.InsertLines(*db, others[2].id, 1000, maker.Stations(800));
  db->Execute("COMMIT");

  const std::vector<std::string>& route = maker.FirstLargeRoute();
  // Routes hold at least 20 stations, so indexes 4, 10 and 15 always exist; from 4 to 15 follows
  // the line's forward direction.
  data.station = route.at(10);
  data.fromStation = route.at(4);
  data.toStation = route.at(15);
  return shared;
}

}  // namespace

const SyntheticDataFile& SharedDataFile() {
  // The work factor is set on every call, before the static is first built, so the file is created
  // with the data file's work factor.
  SetKeyDerivationIterations(DataFileKdfIterations());
  // A function-local static builds the file once, on first use, and keeps it until the process
  // exits.
  static const std::unique_ptr<SharedFile> shared = MakeSharedFile();
  return shared->data;
}

const SyntheticCity& CityOfSize(const SyntheticDataFile& data, int lines) {
  // Only the two sizes the file was built with are accepted; any other count throws.
  if (lines == kSmallCityLines) return data.smallCity;
  if (lines == kLargeCityLines) return data.largeCity;
  throw std::invalid_argument("no synthetic city of " + std::to_string(lines) + " lines");
}

}  // namespace qivobus::bench
