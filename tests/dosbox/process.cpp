// Starting, waiting for and stopping child processes by process group.
#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

extern char** environ;

namespace dosbox {
namespace {

constexpr auto PollInterval = std::chrono::milliseconds(10);

std::string NameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// This process's environment with the entries of `overrides` put in.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& overrides) {
  std::vector<std::string> merged;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string current = *entry;
    bool replaced = false;
    for (const std::string& overriding : overrides) replaced = replaced || NameOf(overriding) == NameOf(current);
    if (!replaced) merged.push_back(current);
  }
  merged.insert(merged.end(), overrides.begin(), overrides.end());
  return merged;
}

std::vector<char*> PointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ChildProcess::ChildProcess(const ProcessLaunch& launch) {
  // Everything the child needs is prepared before fork: after it, only
  // async-signal-safe calls are made.
  std::vector<std::string> argv = launch.Argv;
  std::vector<std::string> environment = MergedEnvironment(launch.Environment);
  std::vector<char*> argvPointers = PointersTo(argv);
  std::vector<char*> environmentPointers = PointersTo(environment);
  const int nullFd = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (nullFd < 0) throw std::runtime_error("cannot open /dev/null");

  pid_ = fork();
  if (pid_ == 0) {
    setpgid(0, 0);
    const int outputFd = launch.OutputFd >= 0 ? launch.OutputFd : nullFd;
    dup2(nullFd, STDIN_FILENO);
    dup2(outputFd, STDOUT_FILENO);
    dup2(outputFd, STDERR_FILENO);
    if (launch.PassedFd == 3) fcntl(3, F_SETFD, 0);  // dup2 onto itself would keep close-on-exec
    else if (launch.PassedFd >= 0) dup2(launch.PassedFd, 3);
    execvpe(argvPointers[0], argvPointers.data(), environmentPointers.data());
    _exit(127);
  }
  close(nullFd);
  if (pid_ < 0) throw std::runtime_error("fork failed");
  setpgid(pid_, pid_);  // also here, so a Stop right after start reaches the group
}

ChildProcess::~ChildProcess() { Stop(std::chrono::milliseconds(500)); }

bool ChildProcess::Ended() {
  if (ended_) return true;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
  ended_ = true;
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return true;
}

bool ChildProcess::WaitUntil(Clock::time_point deadline) {
  while (!Ended()) {
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(PollInterval);
  }
  return true;
}

void ChildProcess::Stop(std::chrono::milliseconds grace) {
  // Signals go to the group, so that nothing the child started outlives it;
  // once reaped, its id may belong to someone else and is left alone.
  if (Ended()) return;
  kill(-pid_, SIGTERM);
  if (WaitUntil(Clock::now() + grace)) return;
  kill(-pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  ended_ = true;
}

ToolResult RunTool(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                   std::chrono::milliseconds timeLimit) {
  int pipeFds[2] = {-1, -1};
  if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  const Clock::time_point deadline = Clock::now() + timeLimit;
  ChildProcess tool({.Argv = argv, .Environment = environment, .OutputFd = pipeFds[1]});
  close(pipeFds[1]);

  ToolResult result;
  char buffer[4096] = {};
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    pollfd readable{.fd = pipeFds[0], .events = POLLIN, .revents = 0};
    if (poll(&readable, 1, static_cast<int>(left.count())) <= 0) continue;
    const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
    if (got <= 0) break;  // end of output: the tool has closed it or ended
    result.Output.append(buffer, static_cast<size_t>(got));
  }
  close(pipeFds[0]);
  if (tool.WaitUntil(deadline)) result.ExitCode = tool.ExitCode();
  return result;
}

}  // namespace dosbox
