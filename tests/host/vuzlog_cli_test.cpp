// The vuzlog program: its messages and exit codes, and following a log that
// grows and is cleared.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "cp437.h"
#include "log_builder.h"
#include "temp_folder.h"

namespace {

// Runs the built vuzlog as a child process and judges it by what a user sees: output, errors and
// exit code. Start launches it with both streams in pipes. Vuzlog builds on that for runs that end
// by themselves, reading everything and then collecting the exit code. The follow test calls Start
// directly, changes the log while the child runs and polls its output with WaitFor. The logs are
// written by the fixture into a temporary folder.
struct Outcome {
  // Stays apart from real exit codes, which are 0 to 255; a child ended by a signal also gives -1.
  int ExitCode = -1;
  std::string Out, Err;
};

std::string ReadAll(int fd) {
  std::string text;
  char chunk[4096];
  // Ends when read returns 0, which happens once no process holds the write end open, or on an
  // error.
  for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<std::size_t>(n));
  return text;
}

// Starts vuzlog with its output and errors into pipes.
pid_t Start(const std::vector<std::string>& arguments, int& out, int& err) {
  int outPipe[2], errPipe[2];
  EXPECT_EQ(pipe(outPipe), 0);
  EXPECT_EQ(pipe(errPipe), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard input is empty, so a run that reads it ends at once instead of waiting for a
  // terminal.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
  std::vector<std::string> all = {VUZLOG};
  all.insert(all.end(), arguments.begin(), arguments.end());
  // These pointers lead into the strings of `all`, which must not change or go away before the
  // spawn. The list has to end in a null pointer.
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  EXPECT_EQ(posix_spawn(&pid, VUZLOG, &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copies of the write ends must be closed, or ReadAll would wait forever for the
  // end of the output. The read ends pass to the caller, who closes them and waits for the child.
  close(outPipe[1]);
  close(errPipe[1]);
  out = outPipe[0];
  err = errPipe[0];
  return pid;
}

Outcome Vuzlog(const std::vector<std::string>& arguments) {
  int out = -1, err = -1;
  const pid_t pid = Start(arguments, out, err);
  Outcome run;
  // Read before waiting: a child with more output than the pipe holds blocks until someone reads,
  // and would not exit.
  run.Out = ReadAll(out);
  run.Err = ReadAll(err);
  close(out);
  close(err);
  int status = 0;
  waitpid(pid, &status, 0);
  run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

class VuzlogProgram : public ::testing::Test {
 protected:
  std::string Put(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = folder_.Path() / name;
    dosbox::WriteFile(path, bytes);
    return path.string();
  }
  dosbox::TempFolder folder_;
};

const std::string Good = fixture::Log(fixture::Numbers, {" $21 $3D Open (Re*d-only)    NO.TXT -> Error 2",
                                                         " $21 $30 Get DOS Version     -> 5.0 (OEM #255)"});

TEST_F(VuzlogProgram, NotALogGivesItsMessageAndExitCode2) {
  const struct {
    const char* name;
    std::string bytes;
    std::string message;
  } cases[] = {
      {"BAD.LOG", Good + " $21 $30 Get DOS\r\n", "line 7: not a line of a VUZ-TSR log"},
      {"EMPTY.LOG", "", "empty file: not a VUZ-TSR log"},
      {"BINARY.LOG", std::string("\x7F" "ELF\x02\x01\x01\0\0\0", 10), "binary file: not a VUZ-TSR log"},
      {"CUT.LOG", Good.substr(0, Good.size() - 10), "line 6: the file ends in the middle of this line"},
  };
  for (const auto& c : cases) {
    const std::string path = Put(c.name, c.bytes);
    // The empty text stands for a call without a view name; otherwise the name goes before the
    // path.
    for (const char* view : {"", "summary", "files", "grep"}) {
      std::vector<std::string> arguments = {path};
      if (*view) arguments.insert(arguments.begin(), view);
      const Outcome run = Vuzlog(arguments);
      EXPECT_EQ(run.ExitCode, 2) << c.name << " " << view;
      EXPECT_EQ(run.Err, "vuzlog: " + path + ": " + c.message + "\n") << c.name << " " << view;
      // Even the good lines before a bad one must not be printed, so the file has to be parsed
      // completely before output begins.
      EXPECT_EQ(run.Out, "") << c.name << " " << view;
    }
  }
  EXPECT_EQ(Vuzlog({(folder_.Path() / "NONE.LOG").string()}).ExitCode, 2);
  // 3G is not a hexadecimal number; a wrong argument gives 2 even though the log is good.
  EXPECT_EQ(Vuzlog({"grep", "--fn", "3G", Put("A.LOG", Good)}).ExitCode, 2);
}

TEST_F(VuzlogProgram, ExitCodesOfALog) {
  const std::string path = Put("GOOD.LOG", Good);
  const Outcome plain = Vuzlog({"--no-names", path});
  EXPECT_EQ(plain.ExitCode, 0);
  EXPECT_EQ(plain.Out.substr(0, 3), "\u250C");  // the box in UTF-8
  EXPECT_NE(plain.Out.find(" $21 $3D Open (Re*d-only)    NO.TXT -> Error 2\r\n"), std::string::npos);
  EXPECT_NE(Vuzlog({"--names", path}).Out.find("Error 2 (file not found)\r\n"), std::string::npos);
  EXPECT_EQ(Vuzlog({"grep", "--fn", "3D", "--failed", path}).ExitCode, 0);
  // A search without a match gives 1, which keeps it apart from a match (0) and an error (2).
  EXPECT_EQ(Vuzlog({"grep", "--fn", "3E", path}).ExitCode, 1);
  EXPECT_EQ(Vuzlog({"summary", "--json", path}).ExitCode, 0);
  const Outcome stdinRun = Vuzlog({"summary", "-"});  // standard input is empty here
  EXPECT_EQ(stdinRun.ExitCode, 2);
  EXPECT_EQ(stdinRun.Err, "vuzlog: standard input: empty file: not a VUZ-TSR log\n");
}

// Reads the output of a running vuzlog until it holds `text`, for at most 10 s.
bool WaitFor(int fd, std::string& seen, const std::string& text) {
  // Without this, read would block while the child is silent and the time limit would not be
  // checked. `seen` grows over several calls, so a text split between two reads is still found,
  // but a text that arrived earlier is found at once.
  fcntl(fd, F_SETFL, O_NONBLOCK);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (seen.find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > end) return false;
    char chunk[4096];
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n > 0) seen.append(chunk, static_cast<std::size_t>(n));
    else std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

TEST_F(VuzlogProgram, FollowsAppendsAndAClearedLog) {
  const std::string heading = fixture::Log(fixture::Numbers, {});
  const std::string path = Put("VUZ.LOG", heading + " $21 $30 Get DOS Version     -> 5.0 (OEM #255)\r\n $21 $3E Clo");
  int out = -1, err = -1;
  const pid_t pid = Start({"--follow", "--no-names", path}, out, err);
  std::string seen;
  // The WaitFor checks use EXPECT, so that after a failure the test still reaches the end, where
  // the child is stopped.
  EXPECT_TRUE(WaitFor(out, seen, "Get DOS Version     -> 5.0 (OEM #255)\r\n")) << seen;
  EXPECT_EQ(seen.find("Clo"), std::string::npos);  // not before the line is complete
  // The temporary stream closes at the end of the statement, which writes the rest of the line to
  // the file at once.
  std::ofstream(path, std::ios::binary | std::ios::app) << "se File          Handle 5\r\n";
  EXPECT_TRUE(WaitFor(out, seen, " $21 $3E Close File          Handle 5\r\n")) << seen;
  // Cleared by the C hotkey: a shorter file with a new heading.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << heading + " $21 $19 Get Current Disk    -> Physical drive C:\r\n";
  EXPECT_TRUE(WaitFor(out, seen, "Get Current Disk    -> Physical drive C:\r\n")) << seen;
  // Cleared and grown past what was read, between two looks.
  std::string longer = heading;
  // Four lines make the new file longer than the one before it, so a shrunken size cannot give the
  // clearing away.
  for (int i = 0; i != 4; ++i) longer += " $21 $0B Check Kybrd Status  No character in buffer\r\n";
  std::ofstream(path, std::ios::binary | std::ios::trunc) << longer;
  EXPECT_TRUE(WaitFor(out, seen, "Check Kybrd Status  No character in buffer\r\n")) << seen;
  // Looks from the last box corner on: after the restart the output must be the new log from its
  // heading, with nothing left out or mixed in.
  EXPECT_EQ(seen.substr(seen.rfind("\u250C")), Cp437ToUtf8(longer));
  // Following does not end by itself, so the child is stopped by a signal and then collected.
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  close(out);
  close(err);
}

}  // namespace
