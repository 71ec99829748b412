// Child processes for the DOSBox runner: started in a process group of their
// own, so that stopping one ends everything it started.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace dosbox {

using Clock = std::chrono::steady_clock;

struct ProcessLaunch {
  std::vector<std::string> Argv;
  // NAME=value entries that replace or extend this process's environment.
  std::vector<std::string> Environment;
  // Descriptor that becomes the child's stdout and stderr; -1: /dev/null.
  int OutputFd = -1;
  // Descriptor handed to the child as fd 3 (e.g. for Xvfb -displayfd 3); -1: none.
  int PassedFd = -1;
};

class ChildProcess {
 public:
  explicit ChildProcess(const ProcessLaunch& launch);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // True once the process has ended (reaps it if it just did).
  bool Ended();
  // Waits until the process ends or `deadline` passes; true if it ended.
  bool WaitUntil(Clock::time_point deadline);
  // Asks the process group to end (SIGTERM), and after `grace` forces it (SIGKILL).
  void Stop(std::chrono::milliseconds grace);
  // Exit code when it exited normally, otherwise -1.
  int ExitCode() const { return exitCode_; }

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
  int exitCode_ = -1;
};

struct ToolResult {
  int ExitCode = -1;  // -1 when the tool was killed or did not exit normally
  std::string Output; // stdout and stderr together
};

// Runs a short-lived tool to its end, killed if it exceeds `timeLimit`.
ToolResult RunTool(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                   std::chrono::milliseconds timeLimit);

}  // namespace dosbox
