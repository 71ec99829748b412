// Xvfb, xdotool and maim driven for the DOSBox runner.
#include "virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <sstream>
#include <stdexcept>
#include <vector>

#include "temp_folder.h"

namespace dosbox {
namespace {

constexpr auto ToolTimeLimit = std::chrono::seconds(5);

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Reads the display number that Xvfb writes to the -displayfd pipe once it
// accepts clients.
std::string ReadDisplayNumber(int fd, Clock::time_point deadline) {
  std::string number;
  while (number.empty() || number.back() != '\n') {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return "";
    pollfd readable{.fd = fd, .events = POLLIN, .revents = 0};
    if (poll(&readable, 1, static_cast<int>(left.count())) <= 0) continue;
    char c = '\0';
    if (read(fd, &c, 1) != 1) return "";  // Xvfb ended without a display
    number += c;
  }
  number.pop_back();
  return number;
}

}  // namespace

VirtualDisplay::VirtualDisplay(Clock::time_point deadline) {
  int pipeFds[2] = {-1, -1};
  if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  // -displayfd: Xvfb picks a display nobody uses and tells its number, so
  // runs in parallel never meet.
  server_.emplace(ProcessLaunch{
      .Argv = {"Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
      .Environment = {},
      .OutputFd = -1,
      .PassedFd = pipeFds[1]});
  close(pipeFds[1]);
  const std::string number = ReadDisplayNumber(pipeFds[0], deadline);
  close(pipeFds[0]);
  if (number.empty()) throw std::runtime_error("Xvfb did not start");
  name_ = ":" + number;
}

ToolResult VirtualDisplay::Run(const std::vector<std::string>& argv) const {
  return RunTool(argv, {EnvironmentEntry()}, ToolTimeLimit);
}

// xdotool prints one decimal id a line (DOSBox has one window); X errors it
// may report on the same output are not numbers.
std::string VirtualDisplay::FindWindow(const std::string& windowClass) const {
  std::string newest;
  for (const std::string& word : Words(Run({"xdotool", "search", "--class", windowClass}).Output)) {
    if (word.find_first_not_of("0123456789") == std::string::npos) newest = word;
  }
  return newest;
}

// There is no window manager: windowfocus sets the X input focus itself,
// and --sync waits until the server has done it.
bool VirtualDisplay::Focus(const std::string& window) const {
  return Run({"xdotool", "windowfocus", "--sync", window}).ExitCode == 0;
}

bool VirtualDisplay::PressKeys(const std::string& window, const std::string& keys) const {
  std::vector<std::string> argv = {"xdotool", "key"};
  for (const std::string& key : Words(keys)) argv.push_back(key);
  return Focus(window) && Run(argv).ExitCode == 0;
}

bool VirtualDisplay::TypeText(const std::string& window, const std::string& text) const {
  return Focus(window) && Run({"xdotool", "type", text}).ExitCode == 0;
}

std::string VirtualDisplay::Screenshot(const std::string& window, const std::filesystem::path& scratch) const {
  if (Run({"maim", "--hidecursor", "-i", window, scratch.string()}).ExitCode != 0) return "";
  return ReadFile(scratch);
}

}  // namespace dosbox
