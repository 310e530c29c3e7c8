// busdata: builds, inspects and queries qivobus data files.

#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "build_command.h"
#include "data_file.h"
#include "info_command.h"
#include "sqlite_database.h"
#include "terminal_message.h"
// Further commands: include their headers here.
#include "query_command.h"
#include "switch_command.h"

namespace qivobus {
namespace {

// The value returned by run becomes busdata's exit code.
struct Command {
  std::string_view name;
  std::string_view synopsis;     // the options, after the command's name
  std::string_view description;  // indented lines of the usage text
  int (*run)(const std::vector<std::string>& args);
};

// One line per command.
constexpr Command kCommands[] = {
    {"build", "--sources DIR --city ID --output FILE [--config PATH]",
     "build a data file from DIR/provinces.tsv, cities.tsv and lines.tsv\n"
     "(UTF-8, TAB-separated); city ID, an id of cities.tsv, is saved in it",
     RunBuildCommand},
    {"info", "[--file PATH] [--config PATH]",
     "print the rows of each table and the saved city of a data file\n"
     "(default: doraver.fre in the working directory)",
     RunInfoCommand},
    // Further commands: one line each.
    {"query",
     "[--file PATH] [--config PATH] [--city ID]\n"
     "        (--list | --line TEXT | --station TEXT | --stations TEXT1 TEXT2) [--json]",
     "list the lines of the saved city (or of city ID, nothing saved), or search\n"
     "them as the main window does; exit 0 when lines were found, 1 when none",
     RunQueryCommand},
    {"switch", "[--file PATH] [--config PATH] --province NAME --city-index K [--json]",
     "switch the city as the city chooser does: province NAME, its city at\n"
     "position K (from 0); the choice is saved in the data file",
     RunSwitchCommand},
};

// Prints each command's synopsis line, then its description split at each newline, with every
// piece indented six spaces.
void PrintUsage(std::ostream& out) {
  out << "usage: busdata COMMAND [OPTIONS]\n\ncommands:\n";
  for (const Command& command : kCommands) {
    out << "  busdata " << command.name << " " << command.synopsis << "\n";
    std::string_view text = command.description;
    // For "a\nb" the loop prints "a", drops "a\n", then finds no newline: substr takes the rest,
    // "b", and removing the whole remainder ends the loop.
    while (!text.empty()) {
      const size_t end = text.find('\n');
      out << "      " << text.substr(0, end) << "\n";
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
  }
  out << "\n--config names the configuration file holding the pass phrase;\n"
         "by default qivobus.conf beside busdata.\n";
}

// Exit codes are 0 for help, 2 for no command, an unknown command or an exception escaping a
// command, and otherwise the command's own result.
int Main(std::span<char*> arguments) {
  if (arguments.size() < 2) {
    PrintUsage(std::cerr);
    return 2;
  }
  const std::string_view name = arguments[1];
  if (name == "help" || name == "--help" || name == "-h") {
    PrintUsage(std::cout);
    return 0;
  }
  // The table is searched in order and the first entry with this name runs.
  for (const Command& command : kCommands) {
    if (command.name != name) continue;
    try {
      // Part of the file format: set before any connection is opened.
      SetKeyDerivationIterations(DataFileKdfIterations());
      // argv[0] and the command name are dropped, so "busdata info --file x" passes {"--file",
      // "x"}.
      return command.run(std::vector<std::string>(arguments.begin() + 2, arguments.end()));
    } catch (const std::exception& e) {
      // An exception from setting the iterations is caught here too; every escaping exception is
      // printed through TerminalMessage with the command name and gives exit 2.
      std::cerr << "busdata " << name << ": " << TerminalMessage(e.what()) << "\n";
      return 2;
    }
  }
  std::cerr << "busdata: unknown command \"" << name << "\"\n\n";
  PrintUsage(std::cerr);
  return 2;
}

}  // namespace
}  // namespace qivobus

int main(int argc, char** argv) { return qivobus::Main(std::span<char*>(argv, argc)); }
