// Runs DOS commands in DOSBox on a temporary drive C: and returns what they
// left: the files of C:, each command's standard output and exit code, and,
// in a run with a window, screenshots.
#pragma once
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dosbox {

struct Command {
  std::string Line;  // as typed at the C:\> prompt
  // Redirects standard output to a file the result returns; off when the
  // output should appear on the screen instead.
  bool CaptureOutput = true;
};

// One action of a run with a window. Steps run in order; each waits until
// command `AfterCommand` (0-based) has started, then `Delay`, then acts.
struct InputStep {
  enum class Action { PressKeys, TypeText, Screenshot };
  Action Kind = Action::PressKeys;
  // PressKeys: xdotool key names, spaces between presses, "+" for keys held
  // together ("Shift_L+Shift_R+l Return"). TypeText: the characters to type.
  std::string Text;
  size_t AfterCommand = 0;
  std::chrono::milliseconds Delay{0};
};

inline InputStep PressKeys(std::string keys, size_t afterCommand, std::chrono::milliseconds delay = {}) {
  return {InputStep::Action::PressKeys, std::move(keys), afterCommand, delay};
}
inline InputStep TypeText(std::string text, size_t afterCommand, std::chrono::milliseconds delay = {}) {
  return {InputStep::Action::TypeText, std::move(text), afterCommand, delay};
}
inline InputStep Screenshot(size_t afterCommand, std::chrono::milliseconds delay = {}) {
  return {InputStep::Action::Screenshot, "", afterCommand, delay};
}

struct RunRequest {
  // Files of C: before the run, by DOS path ("VUZ-TSR.COM", "SUB/DATA.TXT").
  std::map<std::string, std::string> Files;
  std::vector<Command> Commands;
  // DOSBox is stopped when it has not ended by itself within this time.
  std::chrono::milliseconds TimeLimit{30000};
  // DOSBox's upper memory (63 KiB free); false: none ([dos] umb=false).
  bool UpperMemory = true;
};

struct CommandResult {
  // The exit code, as IF ERRORLEVEL sees it after the command; empty when the
  // command did not come to an end. After a shell-internal command it is the
  // code of the last program run before it.
  std::optional<int> ExitCode;
  std::string Output;  // its standard output, when captured
};

struct RunResult {
  bool TimedOut = false;  // DOSBox had to be stopped
  std::vector<CommandResult> Commands;
  std::map<std::string, std::string> Files;  // C: after the run, by path as on disk
  std::vector<std::string> Screenshots;      // PNG bytes, one per Screenshot step done
  size_t StepsDone = 0;                      // input steps carried out
  std::string Log;                           // DOSBox's own messages
  std::chrono::milliseconds Elapsed{0};
};

// Runs the commands in DOSBox without a window (SDL's dummy video driver).
RunResult RunHeadless(const RunRequest& request);

// Runs the commands in DOSBox with a window on a virtual X display and
// carries out `steps` on it while they run.
RunResult RunWithWindow(const RunRequest& request, const std::vector<InputStep>& steps);

// An entry for RunRequest::Files: the host file at `path` under its own name.
std::pair<std::string, std::string> HostFile(const std::filesystem::path& path);

// A request with the host files on C:, each under its own name, and no
// commands yet.
RunRequest WithHostFiles(std::initializer_list<std::filesystem::path> paths);

}  // namespace dosbox
