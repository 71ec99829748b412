// VUZ.COM in DOSBox, a real DOS, against a resident VUZ-TSR.COM: the
// settings screen, changes and what they do to the log, the log file
// switch, clearing, unloading, and its messages and exit codes. A run with
// a window takes the screenshot of the settings screen for the README.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "dosbox_runner.h"
#include "expected_texts.h"

namespace {

using namespace std::chrono_literals;

using expected::Lines;
using expected::NothingChanged;
using expected::NotResident;

dosbox::RunRequest ProgramsOnC() {
  return dosbox::WithHostFiles({VUZ_TSR_COM, VUZ_COM, WAIT_COM, FILETEST_COM, GUESTTSR_COM});
}

// The line that starts with `start`, or "".
std::string LineStarting(const std::string& text, const std::string& start) {
  for (const std::string& line : Lines(text))
    if (line.starts_with(start)) return line;
  return "";
}

// A line with the time column: 79 characters, hh:mm:ss.hh at the end.
bool Timed(const std::string& line) {
  return line.size() == 79 && line[67] == ' ' && line[70] == ':' && line[73] == ':' && line[76] == '.';
}

TEST(VuzInDosBox, ShowsAndChangesTheSettingsAndTheLogFollows) {
  dosbox::RunRequest request = ProgramsOnC();
  request.Files["LOGS/OLD.LOG"] = "old lines\r\n";
  request.Commands = {{.Line = "VUZ.COM"},
                      {.Line = "VUZ.COM TIEM ON"},
                      {.Line = "VUZ-TSR.COM T.LOG"},
                      {.Line = "VUZ.COM"},
                      {.Line = "FILETEST.COM"},
                      {.Line = "WAIT.COM"},
                      {.Line = "VUZ.COM time on FAILED ON /READWRITE ON REPEAT 0"},  // no folding
                      {.Line = "WAIT.COM"},  // its screen's lines written: FILETEST's all fit the buffer
                      {.Line = "FILETEST.COM"},
                      {.Line = "WAIT.COM"},
                      {.Line = "VUZ.COM +31"},
                      {.Line = "VUZ.COM FILE c:\\logs\\old.log"},
                      {.Line = "FILETEST.COM"},
                      {.Line = "WAIT.COM"}};

  const dosbox::RunResult result = dosbox::RunHeadless(request);

  ASSERT_FALSE(result.TimedOut) << result.Log;
  EXPECT_EQ(result.Commands[0].ExitCode, 1);
  EXPECT_EQ(result.Commands[0].Output, NotResident);
  EXPECT_EQ(result.Commands[1].ExitCode, 2);
  EXPECT_EQ(result.Commands[1].Output, "TIEM: not a setting of VUZ\r\n" + NothingChanged);
  EXPECT_EQ(result.Commands[2].ExitCode, 0);
  EXPECT_EQ(result.Commands[3].ExitCode, 0);
  // DOSBox has upper memory: the copy moved there.
  const std::string& screen = result.Commands[3].Output;
  const size_t row = screen.find("upper memory (segment $");
  ASSERT_NE(row, std::string::npos) << screen;
  const uint16_t segment = static_cast<uint16_t>(std::stoul(screen.substr(row + 23, 4), nullptr, 16));
  EXPECT_GE(segment, 0xA000);
  EXPECT_EQ(screen, expected::SettingsOfANewCopy(expected::ResidentPart("upper memory", segment)));
  EXPECT_EQ(result.Commands[6].ExitCode, 0);
  EXPECT_NE(result.Commands[6].Output.find("  Columns            TIME ON  DATE OFF"), std::string::npos);
  EXPECT_EQ(result.Commands[10].ExitCode, 2);
  EXPECT_EQ(result.Commands[10].Output, "+31: VUZ-TSR cannot log this function\r\n" + NothingChanged);
  EXPECT_EQ(result.Commands[11].ExitCode, 0);
  EXPECT_NE(result.Commands[11].Output.find("  Log file           FILE C:\\LOGS\\OLD.LOG\r\n"), std::string::npos);

  // The first FILETEST run: no time, its handle reads and writes and its
  // failed calls left out. The second: all of them, with the time.
  // The lines logged after the change are the ones with the time column.
  const std::string log = result.Files.at("T.LOG");
  std::string first;
  std::string later;
  for (const std::string& line : Lines(log)) (later.empty() && !Timed(line) ? first : later) += line + "\n";
  EXPECT_EQ(LineStarting(first, " $21 $3C "), " $21 $3C Create File         [      ] C:\\GUEST.DAT -> Handle 5") << log;
  EXPECT_EQ(first.find(" $40 "), std::string::npos) << log;
  EXPECT_EQ(first.find(" $3F "), std::string::npos) << log;
  EXPECT_EQ(first.find("MISSING"), std::string::npos) << log;
  for (const char* start : {" $21 $3C Create File         [      ] C:\\GUEST.DAT -> Handle 5",
                            " $21 $40 Write File          Handle 5, 15 bytes ->  wrote 15 bytes",
                            " $21 $3F Read File           Handle 5, 7 bytes ->  read 7 bytes",
                            " $21 $3D Open (Re*d-only)    C:\\MISSING.DAT -> Error 2"})
    EXPECT_TRUE(Timed(LineStarting(later, start))) << start << "\n" << log;

  // The file that FILE named kept its lines; the log goes on after them.
  const std::string old = result.Files.at("LOGS/OLD.LOG");
  EXPECT_TRUE(old.starts_with("old lines\r\n")) << old;
  EXPECT_TRUE(Timed(LineStarting(old, " $21 $3C Create File         [      ] C:\\GUEST.DAT -> Handle 5"))) << old;
}

// With everything selected and failed calls logged, the copy's own DOS
// calls (the vectors and the PSP that CLEAR and a refused UNLOAD read and
// set, the flush) make no line: the log holds only the programs' calls.
TEST(VuzInDosBox, TheCopysOwnCallsMakeNoLine) {
  dosbox::RunRequest request = ProgramsOnC();
  request.Commands = {{.Line = "VUZ-TSR.COM T.LOG"},
                      {.Line = "VUZ.COM +ALL FAILED ON READWRITE ON"},
                      {.Line = "GUESTTSR.COM"},
                      {.Line = "VUZ.COM CLEAR"},
                      {.Line = "VUZ.COM UNLOAD"},
                      {.Line = "WAIT.COM"}};

  const dosbox::RunResult result = dosbox::RunHeadless(request);

  ASSERT_FALSE(result.TimedOut) << result.Log;
  EXPECT_EQ(result.Commands[3].ExitCode, 0);
  EXPECT_EQ(result.Commands[4].ExitCode, 3);  // refused: GUESTTSR hooked INT 21h after the copy
  const std::string log = result.Files.at("T.LOG");
  EXPECT_TRUE(LineStarting(log, " $21 $40 Write File ").size() != 0) << log;  // VUZ.COM's output
  for (const char* own : {" $21 $25 ", " $21 $35 ", " $21 $50 ", " $21 $51 ", " $21 $33 ", " $21 $3D ", " $21 $42 "})
    EXPECT_EQ(LineStarting(log, own), "") << own << "\n" << log;
}

TEST(VuzInDosBox, ClearsTheLogAndUnloadsUnlessAnotherProgramHookedDosSince) {
  dosbox::RunRequest request = ProgramsOnC();
  request.Commands = {{.Line = "VUZ.COM /?"},
                      {.Line = "VUZ-TSR.COM T.LOG"},
                      {.Line = "FILETEST.COM"},
                      {.Line = "WAIT.COM"},
                      {.Line = "VUZ.COM CLEAR"},
                      {.Line = "WAIT.COM"},
                      {.Line = "VUZ.COM unload"},
                      {.Line = "VUZ.COM"},
                      {.Line = "VUZ-TSR.COM T2.LOG"},
                      {.Line = "GUESTTSR.COM"},
                      {.Line = "VUZ.COM UNLOAD"},
                      {.Line = "VUZ.COM SOUND OFF"}};

  const dosbox::RunResult result = dosbox::RunHeadless(request);

  ASSERT_FALSE(result.TimedOut) << result.Log;
  EXPECT_EQ(result.Commands[0].ExitCode, 0);
  EXPECT_TRUE(result.Commands[0].Output.starts_with("VUZ [setting ...]")) << result.Commands[0].Output;
  EXPECT_TRUE(result.Commands[0].Output.ends_with("  LeftShift-RightShift-U unloads VUZ from memory\r\n\r\n"));
  EXPECT_EQ(result.Commands[4].ExitCode, 0);
  // Cleared: only a new heading is left.
  const std::vector<std::string> log = Lines(result.Files.at("T.LOG"));
  ASSERT_EQ(log.size(), 4u) << result.Files.at("T.LOG");
  EXPECT_TRUE(log[1].starts_with("\xB3In#\xB3" "Fn#\xB3Operation")) << log[1];
  EXPECT_EQ(log[3], "");

  EXPECT_EQ(result.Commands[6].ExitCode, 0);
  EXPECT_EQ(result.Commands[6].Output, expected::Unloaded);
  EXPECT_EQ(result.Commands[7].ExitCode, 1);
  EXPECT_EQ(result.Commands[7].Output, NotResident);

  EXPECT_EQ(result.Commands[8].ExitCode, 0);  // installs again
  EXPECT_EQ(result.Commands[10].ExitCode, 3);
  EXPECT_EQ(result.Commands[10].Output, expected::UnloadRefused);
  EXPECT_EQ(result.Commands[11].ExitCode, 0);  // still resident
  EXPECT_NE(result.Commands[11].Output.find("  Sound              SOUND OFF\r\n"), std::string::npos);
}

// The settings screen as a user sees it; the picture goes into the build
// folder for the README.
TEST(VuzInDosBox, SettingsScreenInAWindow) {
  dosbox::RunRequest request = ProgramsOnC();
  request.Commands = {{.Line = "VUZ-TSR.COM T.LOG"},
                      {.Line = "VUZ.COM time on +18 -3D-3E", .CaptureOutput = false},
                      {.Line = "WAIT.COM 36"}};
  const std::vector<dosbox::InputStep> steps = {dosbox::Screenshot(2, 700ms)};

  const dosbox::RunResult result = dosbox::RunWithWindow(request, steps);

  ASSERT_FALSE(result.TimedOut) << result.Log;
  EXPECT_EQ(result.Commands[1].ExitCode, 0);
  ASSERT_EQ(result.Screenshots.size(), 1u);
  const std::string& png = result.Screenshots[0];
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1A\n");
  std::ofstream(std::string(SCREENSHOT_DIR) + "/vuz-settings.png", std::ios::binary) << png;
}

}  // namespace
