// dosbox_run: runs DOS commands in DOSBox from the shell and prints what
// they did: each command's output and exit code, then every file they
// created or changed on C:.
#include <chrono>
#include <exception>
#include <fstream>
#include <map>
#include <stdexcept>
#include <iostream>
#include <string>

#include "dosbox_runner.h"

namespace {

constexpr const char* Usage =
    "usage: dosbox_run [--copy HOSTFILE]... [--put NAME=TEXT]... [--save NAME=HOSTFILE]...\n"
    "                  [--time-limit SECONDS] COMMAND...\n"
    "Runs the COMMANDs in DOSBox, without a window, on a temporary drive C: that\n"
    "holds the copied files, and prints what they did; --save writes a file they\n"
    "left on C: to the host.\n";

struct Options {
  dosbox::RunRequest Request;
  std::map<std::string, std::string> Saves;  // name on C:, host path
  bool Valid = true;
};

// Valid starts true and can only turn false, so one bad argument spoils the whole line while
// parsing goes on. An option given last, without its value, matches none of the value branches and
// falls to the "--" branch, which rejects it.
Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int index = 1; index < argc; ++index) {
    const std::string argument = argv[index];
    const bool hasValue = index + 1 < argc;
    if (argument == "--copy" && hasValue) {
      // insert keeps an entry that is already there, so of two files with the same name the first
      // wins, whereas --put below overwrites.
      options.Request.Files.insert(dosbox::HostFile(argv[++index]));
    } else if (argument == "--put" && hasValue) {
      const std::string entry = argv[++index];
      // The first '=' splits the entry, so the text may hold more of them: "A.TXT=x=1" gives A.TXT
      // the text "x=1". Without one, npos + 1 wraps to 0 and both substr calls stay in range; the
      // entry is stored, but main stops on Valid before using it.
      const size_t equals = entry.find('=');
      options.Valid = options.Valid && equals != std::string::npos;
      options.Request.Files[entry.substr(0, equals)] = entry.substr(equals + 1);
    } else if (argument == "--save" && hasValue) {
      const std::string entry = argv[++index];
      const size_t equals = entry.find('=');
      options.Valid = options.Valid && equals != std::string::npos;
      options.Saves[entry.substr(0, equals)] = entry.substr(equals + 1);
    } else if (argument == "--time-limit" && hasValue) {
      // stoi throws when the value does not start with a number or is out of range; main catches
      // that and returns 2.
      options.Request.TimeLimit = std::chrono::seconds(std::stoi(argv[++index]));
    } else if (argument.starts_with("--")) {
      options.Valid = false;
    } else {
      // Each remaining argument is one whole DOS command line, so a command with spaces must be
      // quoted in the host shell.
      options.Request.Commands.push_back({.Line = argument});
    }
  }
  options.Valid = options.Valid && !options.Request.Commands.empty();
  return options;
}

void PrintResult(const dosbox::RunRequest& request, const dosbox::RunResult& result) {
  // Session::Collect adds one result per requested command, in order, so the same index fits both
  // lists.
  for (size_t index = 0; index < result.Commands.size(); ++index) {
    const dosbox::CommandResult& command = result.Commands[index];
    std::cout << "C:\\>" << request.Commands[index].Line << "\n" << command.Output;
    // This tests whether a code is present, not its value: exit code 0 is printed too.
    if (command.ExitCode) {
      std::cout << "[exit code " << *command.ExitCode << "]\n\n";
    } else {
      std::cout << "[did not end]\n\n";
    }
  }
  for (const auto& [name, bytes] : result.Files) {
    const auto before = request.Files.find(name);
    // Files sent in and left byte for byte the same are skipped.
    if (before != request.Files.end() && before->second == bytes) continue;
    std::cout << "--- " << name << " (" << bytes.size() << (bytes.size() == 1 ? " byte" : " bytes") << ") ---\n" << bytes;
    if (!bytes.empty() && bytes.back() != '\n') std::cout << "\n";
  }
}

}  // namespace

// Returns 0 when the run ended by itself, 1 when it was stopped at the time limit, and 2 for bad
// usage or an exception. The DOS commands' own exit codes do not affect it.
int main(int argc, char** argv) {
  try {
    const Options options = ParseOptions(argc, argv);
    if (!options.Valid) {
      std::cerr << Usage;
      return 2;
    }
    const dosbox::RunResult result = dosbox::RunHeadless(options.Request);
    PrintResult(options.Request, result);
    for (const auto& [name, hostPath] : options.Saves) {
      const auto file = result.Files.find(name);
      if (file == result.Files.end()) throw std::runtime_error(name + " was not left on C:");
      std::ofstream(hostPath, std::ios::binary) << file->second;
    }
    // Checked last, so a run that was stopped still prints and saves what it left.
    if (result.TimedOut) {
      std::cerr << "dosbox_run: DOSBox did not end within its time limit and was stopped\n";
      return 1;
    }
    return 0;
  } catch (const std::exception& error) {  // a file that cannot be read, a bad number
    std::cerr << "dosbox_run: " << error.what() << "\n";
    return 2;
  }
}
