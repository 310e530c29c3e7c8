/*
 * Reports what a data file holds, for busdata info. RunInfoCommand checks that the file exists and
 * reads the pass phrase. ReadDataFileSummary then opens the file once, counts the rows of four
 * tables and looks up the uconf row with id 1. The summary is printed with its GBK texts turned
 * into UTF-8. Anything thrown inside the body reaches RunCommandBody and gives status 2.
 */
#include "info_command.h"

#include <filesystem>
#include <iostream>

#include "command_options.h"
#include "gbk.h"
#include "pass_phrase_config.h"
#include "sqlite_database.h"
#include "sqlite_table.h"
#include "terminal_message.h"

namespace qivobus {
namespace {

// count(*) comes back as one text cell, which is read from column 0 and parsed; an empty table
// gives "0".
uint64_t CountRows(TSQLiteDatabase& db, std::string_view countStatement) {
  return std::stoull(db.Query(countStatement)->TextAt(0));
}

}  // namespace

DataFileSummary ReadDataFileSummary(const DataFileSettings& settings) {
  const std::unique_ptr<TSQLiteDatabase> db = OpenDataFile(settings);
  DataFileSummary summary;
  summary.sheng = CountRows(*db, "SELECT count(*) FROM sheng");
  summary.city = CountRows(*db, "SELECT count(*) FROM city");
  summary.uconf = CountRows(*db, "SELECT count(*) FROM uconf");
  summary.bus = CountRows(*db, "SELECT count(*) FROM bus");
  const std::unique_ptr<TSQLiteTable> saved =
      db->Query("SELECT city, cid FROM uconf WHERE id = ?", {int64_t{1}});
  // With no such row the optional stays empty, and the printout says none.
  if (!saved->AtEnd()) {
    summary.savedCity = SavedCity{saved->TextAt(saved->ColumnIndex("city")),
                                  saved->TextAt(saved->ColumnIndex("cid"))};
  }
  return summary;
}

int RunInfoCommand(const std::vector<std::string>& args) {
  return RunCommandBody("info", "usage: busdata info [--file PATH] [--config PATH]\n", [&args] {
    const CommandOptions options = ParseOptions(args, {"file", "config"});
    DataFileSettings settings;
    settings.fileName = OptionOr(options, "file", kDataFileName);
    // Opening a missing file would create an empty one; report it instead.
    if (!std::filesystem::is_regular_file(settings.fileName)) {
      // This case returns 2 itself, before any pass phrase is read or any file is opened.
      std::cerr << "busdata info: no data file at " << settings.fileName << "\n";
      return 2;
    }
    settings.passPhrase = ReadPassPhrase(OptionOr(options, "config", DefaultConfigPath()));
    const DataFileSummary summary = ReadDataFileSummary(settings);
    std::cout << "file: " << settings.fileName << "\n"
              << "sheng: " << summary.sheng << " rows\n"
              << "city: " << summary.city << " rows\n"
              << "uconf: " << summary.uconf << " rows\n"
              << "bus: " << summary.bus << " rows\n";
    // The city and cid are stored as GBK; both are converted to UTF-8 only for printing.
    if (summary.savedCity) {
      std::cout << "saved city: " << GbkToUtf8(summary.savedCity->city) << " ("
                << GbkToUtf8(summary.savedCity->cid) << ")\n";
    } else {
      std::cout << "saved city: none (uconf has no row whose id is 1)\n";
    }
    return 0;
  });
}

}  // namespace qivobus
