// vuzlog: reads a VUZ-TSR log on the host. Shows it as UTF-8, summarises its
// calls, lists the files it names, picks out lines.
// Exit codes: 0 done, 1 no line matched (grep), 2 not a log or bad usage.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <sstream>

#include "cp437.h"
#include "files.h"
#include "summary.h"
#include "views.h"

namespace {

// Reads the whole log into memory, parses it and prints one of four views: the plain lines, the
// summary, the files or the grep matches. The command line is checked in a first try block before
// the log is opened, so bad usage touches no file. ParseLog finishes before a view prints, so
// without --follow a file that fails to parse leaves standard output empty. A ParseError, from
// opening the file or from parsing it, becomes one message and exit code 2.
constexpr int NoMatch = 1;
constexpr int NotALog = 2;

std::string ReadInput(const std::string& path) {
  std::ostringstream bytes;
  if (path == "-") {
    bytes << std::cin.rdbuf();
  } else {
    // Binary mode keeps each CR LF as it stands in the file, which ParseLog requires. An empty
    // file gives an empty string here and is refused there.
    std::ifstream file(path, std::ios::binary);
    if (!file) throw ParseError(0, "cannot open the file");
    bytes << file.rdbuf();
  }
  return std::move(bytes).str();
}

// "3D,3E" and the like: hexadecimal bytes.
std::vector<uint8_t> HexList(const std::vector<std::string>& items) {
  std::vector<uint8_t> values;
  for (const std::string& item : items) {
    std::size_t end = 0;
    const unsigned long value = std::stoul(item, &end, 16);
    // stoul stops at the first character that is no hexadecimal digit, so "3Dh" ends at 2 of 3
    // characters and is refused, while "3D" gives 61.
    if (end != item.size() || value > 0xFF) throw CLI::ValidationError(item, "not a hexadecimal byte");
    values.push_back(static_cast<uint8_t>(value));
  }
  return values;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Reads a VUZ-TSR log: shows it in UTF-8, summarises it, lists its files, picks out lines.", "vuzlog"};
  std::string path;
  ViewOptions options;
  // Set before parsing, so that --names or --no-names can override it.
  options.Names = isatty(STDOUT_FILENO) != 0;
  bool follow = false;
  app.add_option("log", path, "the log file; - for standard input");
  app.add_flag("--json", options.Json, "the answers as JSON (one object per line for the plain and grep views)");
  app.add_flag("--names,!--no-names", options.Names, "DOS error names and watched interrupts' function names (default: on for a terminal)");
  app.add_flag("-f,--follow", follow, "keep reading as the resident copy appends to the log");
  CLI::App* summary = app.add_subcommand("summary", "calls and failed calls per function, lost lines, time covered");
  CLI::App* files = app.add_subcommand("files", "every path the log names, what was done to it and the result");
  CLI::App* grep = app.add_subcommand("grep", "the lines that match, with their headings");
  std::vector<std::string> functions, interrupts;
  GrepFilter filter;
  grep->add_option("--fn", functions, "function numbers, hexadecimal")->delimiter(',');
  grep->add_option("--int", interrupts, "interrupt numbers, hexadecimal")->delimiter(',');
  grep->add_flag("--failed", filter.FailedOnly, "failed calls only");
  for (CLI::App* sub : {summary, files, grep}) {
    sub->add_option("log", path, "the log file; - for standard input")->required();
    // Lets options of the main command, such as --json, also stand after the subcommand's name.
    sub->fallthrough();
  }
  app.require_subcommand(0, 1);
  try {
    app.parse(argc, argv);
    // The main command's own log argument is not marked required, because a subcommand fills the
    // same path through its argument; the plain view's is checked here.
    if (path.empty()) throw CLI::RequiredError("log");
    if (follow && (app.got_subcommand(summary) || app.got_subcommand(files) || app.got_subcommand(grep) || path == "-"))
      throw CLI::ValidationError("--follow", "reads a log file, in the plain view only");
    filter.Functions = HexList(functions);
    filter.Interrupts = HexList(interrupts);
  } catch (const CLI::CallForHelp& e) {
    // CallForHelp derives from ParseError, so its handler has to come first; help then goes to
    // standard output with exit code 0.
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "vuzlog: " << e.what() << "\n";
    return NotALog;
  }
  try {
    if (follow) {
      FollowLog(path, [&](const LogRecord& record) { std::cout << ShowRecord(record, options) << std::flush; });
    }
    const std::vector<LogRecord> records = ParseLog(ReadInput(path));
    if (app.got_subcommand(summary)) {
      const Summary s = Summarize(records, options.Names);
      std::cout << (options.Json ? SummaryJson(s).dump(2) + "\n" : Cp437ToUtf8(SummaryText(s)));
    } else if (app.got_subcommand(files)) {
      const std::vector<FileEntry> list = ListFiles(records);
      std::cout << (options.Json ? FilesJson(list).dump(2) + "\n" : Cp437ToUtf8(FilesText(list, options.Names)));
    } else if (app.got_subcommand(grep)) {
      std::size_t matches = 0;
      // The pointers refer into `records`, which outlives the loop. Headings are shown too, so the
      // exit code depends on matches, which Grep fills in, and not on whether lines were printed.
      for (const LogRecord* record : Grep(records, filter, matches)) std::cout << ShowRecord(*record, options);
      return matches == 0 ? NoMatch : 0;
    } else {
      for (const LogRecord& record : records) std::cout << ShowRecord(record, options);
    }
  } catch (const ParseError& e) {
    std::cerr << "vuzlog: " << (path == "-" ? "standard input" : path) << ": " << e.what() << "\n";
    return NotALog;
  }
  return 0;
}
