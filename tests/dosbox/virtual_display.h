// A virtual X display (Xvfb) for one DOSBox run, and the tools that act on a
// window in it as a person at the keyboard would: xdotool and maim.
#pragma once
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "process.h"

namespace dosbox {

class VirtualDisplay {
 public:
  // Starts Xvfb on a free display; throws when it is not ready by `deadline`.
  explicit VirtualDisplay(Clock::time_point deadline);

  // "DISPLAY=:N", for the environment of the programs shown on it.
  std::string EnvironmentEntry() const { return "DISPLAY=" + name_; }

  // The id of a window of class `windowClass`, or "" when there is none.
  std::string FindWindow(const std::string& windowClass) const;
  // Gives `window` the keyboard focus and presses `keys` (xdotool key names,
  // separated by spaces, "+" for keys held together). True on success.
  bool PressKeys(const std::string& window, const std::string& keys) const;
  // Gives `window` the keyboard focus and types `text` character by character.
  bool TypeText(const std::string& window, const std::string& text) const;
  // The window's picture as PNG bytes, taken through the file `scratch`; "" on failure.
  std::string Screenshot(const std::string& window, const std::filesystem::path& scratch) const;

 private:
  ToolResult Run(const std::vector<std::string>& argv) const;
  bool Focus(const std::string& window) const;

  std::string name_;
  std::optional<ChildProcess> server_;
};

}  // namespace dosbox
