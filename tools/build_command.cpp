/*
 * Reads provinces.tsv, cities.tsv and lines.tsv from the request's folder and parses them together
 * into TransitData, collecting every SourceError instead of stopping at the first. It then checks
 * that the --city id names a parsed city, and writes the data file through a PendingFile that is
 * committed after the write. RunBuildCommand turns the command line into a BuildRequest and reads
 * the pass phrase from the config file. It runs the build and prints the counts and saved city,
 * turning InvalidSources into a listed report with exit 1.
 */
#include "build_command.h"

#include <iostream>

#include "command_options.h"
#include "data_file.h"
#include "data_file_writer.h"
#include "file_text.h"
#include "gbk.h"
#include "pass_phrase_config.h"
#include "pending_file.h"
#include "terminal_message.h"
#include "transit_sources.h"

namespace qivobus {
namespace {

// An empty list still gives the runtime_error base a message; otherwise only the first problem
// becomes what(), and the full list stays in errors_.
std::string FirstErrorText(const std::vector<SourceError>& errors) {
  return errors.empty() ? "invalid sources" : errors.front().Text();
}

}  // namespace

// The base is initialised before errors_, so FirstErrorText reads errors before it is moved from.
InvalidSources::InvalidSources(std::vector<SourceError> errors)
    : std::runtime_error(FirstErrorText(errors)), errors_(std::move(errors)) {}

BuildSummary BuildDataFile(const BuildRequest& request) {
  const std::filesystem::path provincesPath = request.sourcesFolder / "provinces.tsv";
  const std::filesystem::path citiesPath = request.sourcesFolder / "cities.tsv";
  const std::filesystem::path linesPath = request.sourcesFolder / "lines.tsv";
  // Each whole file is read before parsing, so a missing file throws here rather than becoming a
  // SourceError.
  const std::string provinces = ReadFileText(provincesPath);
  const std::string cities = ReadFileText(citiesPath);
  const std::string lines = ReadFileText(linesPath);

  std::vector<SourceError> errors;
  const TransitData data = ReadTransitSources({{provincesPath.string(), provinces},
                                               {citiesPath.string(), cities},
                                               {linesPath.string(), lines}},
                                              errors);
  const CityRecord* savedCity = FindCity(data, request.cityId);
  // The missing-city error is added only when parsing found nothing wrong; with other errors the
  // city lookup may have failed only because of them. Its line number is 0 because it points to no
  // row.
  if (savedCity == nullptr && errors.empty()) {
    errors.push_back(
        {citiesPath.string(), 0, "no city has the id \"" + request.cityId + "\" given by --city"});
  }
  // Passing this check means savedCity is non-null below, because a null city with no other errors
  // has just added an error.
  if (!errors.empty()) throw InvalidSources(std::move(errors));

  PendingFile pending(request.output);
  // Commit is reached only when WriteDataFile returns without throwing.
  WriteDataFile({pending.Path().string(), request.passPhrase}, data, *savedCity);
  pending.Commit();
  return {data.provinces.size(),
          data.cities.size(),
          data.lines.size(),
          {savedCity->city, savedCity->id}};
}

int RunBuildCommand(const std::vector<std::string>& args) {
  constexpr const char* kUsage =
      "usage: busdata build --sources DIR --city ID --output FILE [--config PATH]\n";
  return RunCommandBody("build", kUsage, [&args] {
    try {
      const CommandOptions options = ParseOptions(args, {"sources", "city", "output", "config"});
      // Braced initialisation evaluates left to right, so a missing option is reported in the
      // order sources, city, output; the pass phrase is filled in afterwards from --config or the
      // default path.
      BuildRequest request{RequiredOption(options, "sources"),
                           RequiredOption(options, "city"),
                           RequiredOption(options, "output"),
                           {}};
      request.passPhrase = ReadPassPhrase(OptionOr(options, "config", DefaultConfigPath()));
      const BuildSummary summary = BuildDataFile(request);
      // The saved city's name and id are held as GBK and converted to UTF-8 only for printing.
      std::cout << "wrote " << request.output.string() << ": " << summary.provinces
                << " provinces, " << summary.cities << " cities, " << summary.lines
                << " lines; saved city " << GbkToUtf8(summary.savedCity.city) << " ("
                << GbkToUtf8(summary.savedCity.id) << ")\n";
      return 0;
    } catch (const InvalidSources& e) {
      for (const SourceError& error : e.Errors()) std::cerr << error.Text() << "\n";
      std::cerr << "busdata build: " << e.Errors().size()
                << (e.Errors().size() == 1 ? " problem" : " problems")
                << " in the sources; nothing written\n";
      return 1;
    }
  });
}

}  // namespace qivobus
