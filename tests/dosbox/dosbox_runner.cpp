// The two ways of running DOSBox: headless, and with a window on a virtual
// display that receives keys.
#include "dosbox_runner.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "dosbox_session.h"
#include "process.h"
#include "virtual_display.h"

namespace dosbox {
namespace {

constexpr auto PollInterval = std::chrono::milliseconds(10);
constexpr auto StopGrace = std::chrono::milliseconds(500);

// A log file that DOSBox writes its messages to; closed when it goes.
class LogFile {
 public:
  explicit LogFile(const std::filesystem::path& path)
      : fd_(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)) {
    if (fd_ < 0) throw std::runtime_error("cannot create " + path.string());
  }
  ~LogFile() { close(fd_); }
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;
  int Fd() const { return fd_; }

 private:
  int fd_ = -1;
};

// Waits until `ready` holds; false when DOSBox ends or `deadline` passes first.
template <typename Condition>
bool WaitFor(Condition ready, ChildProcess& dosBox, Clock::time_point deadline) {
  while (!ready()) {
    if (dosBox.Ended() || Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(PollInterval);
  }
  return true;
}

// Lets DOSBox run to its end, stops it at `deadline`, and collects the results.
RunResult Finish(const Session& session, ChildProcess& dosBox, Clock::time_point start,
                 Clock::time_point deadline, RunResult result) {
  result.TimedOut = !dosBox.WaitUntil(deadline);
  if (result.TimedOut) dosBox.Stop(StopGrace);
  result.Elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  session.Collect(result);
  return result;
}

bool Perform(const InputStep& step, const VirtualDisplay& display, const std::string& window,
             const Session& session, RunResult& result) {
  switch (step.Kind) {
    case InputStep::Action::PressKeys:
      return display.PressKeys(window, step.Text);
    case InputStep::Action::TypeText:
      return display.TypeText(window, step.Text);
    case InputStep::Action::Screenshot: {
      std::string png = display.Screenshot(window, session.ScratchPath("screenshot.png"));
      if (png.empty()) return false;
      result.Screenshots.push_back(std::move(png));
      return true;
    }
  }
  return false;
}

}  // namespace

// A headless run of one small program takes about 0.7 s, nearly all of it
// DOSBox's own start.
RunResult RunHeadless(const RunRequest& request) {
  const Clock::time_point start = Clock::now();
  const Clock::time_point deadline = start + request.TimeLimit;
  Session session(request);
  LogFile log(session.LogPath());
  ChildProcess dosBox(session.DosBoxLaunch({"SDL_VIDEODRIVER=dummy"}, log.Fd()));
  return Finish(session, dosBox, start, deadline, RunResult{});
}

// Seen with DOSBox 0.74 under Xvfb (no window manager):
// - its window (class "dosbox", 640x400 in text mode) is there about 0.1 s
//   after start, but the shell starts the batch file only about 0.7 s after
//   start, and keys typed before that are lost; so each step waits for its
//   command's start marker, not for the window;
// - keys typed once the batch runs wait in the keyboard buffer, also across
//   commands (the shell does not flush it), so a key may come a little early;
// - xdotool's XTEST key events reach DOSBox once windowfocus has set the
//   input focus;
// - xdotool 3.20160805 presses Shift_L before Shift_R when asked for Shift_R,
//   so Shift_R arrives in DOS as both Shift keys; Shift_L alone is exact.
RunResult RunWithWindow(const RunRequest& request, const std::vector<InputStep>& steps) {
  const Clock::time_point start = Clock::now();
  const Clock::time_point deadline = start + request.TimeLimit;
  Session session(request);
  VirtualDisplay display(deadline);
  LogFile log(session.LogPath());
  ChildProcess dosBox(session.DosBoxLaunch({display.EnvironmentEntry(), "SDL_VIDEODRIVER=x11"}, log.Fd()));

  RunResult result;
  std::string window;
  if (!WaitFor([&] { return !(window = display.FindWindow("dosbox")).empty(); }, dosBox, deadline)) {
    return Finish(session, dosBox, start, deadline, std::move(result));
  }
  for (const InputStep& step : steps) {
    if (!WaitFor([&] { return session.CommandStarted(step.AfterCommand); }, dosBox, deadline)) break;
    std::this_thread::sleep_until(std::min(Clock::now() + step.Delay, deadline));
    if (!Perform(step, display, window, session, result)) break;
    ++result.StepsDone;
  }
  return Finish(session, dosBox, start, deadline, std::move(result));
}

std::pair<std::string, std::string> HostFile(const std::filesystem::path& path) {
  if (!std::filesystem::is_regular_file(path)) throw std::runtime_error("no file " + path.string());
  return {path.filename().string(), ReadFile(path)};
}

RunRequest WithHostFiles(std::initializer_list<std::filesystem::path> paths) {
  RunRequest request;
  for (const std::filesystem::path& path : paths) request.Files.insert(HostFile(path));
  return request;
}

}  // namespace dosbox
