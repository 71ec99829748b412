// The DOSBox runner's own proof: exit codes, the time limit, and keys typed
// into its window reaching a DOS program.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "dosbox_runner.h"

namespace {

using namespace std::chrono_literals;

// KEYCODE.COM reads one key through DOS, writes it to KEY.TXT and exits with
// its code; with its input redirected from a file, the key is the file's byte.
dosbox::RunRequest KeyCodeRun() {
  return dosbox::WithHostFiles({KEYCODE_COM});
}

TEST(DosBoxRunner, GivesEachCommandItsExitCode) {
  const int codes[] = {0, 1, 128, 255};
  dosbox::RunRequest request = KeyCodeRun();
  for (const int code : codes) {
    const std::string input = "IN" + std::to_string(code) + ".TXT";
    request.Files[input] = std::string(1, static_cast<char>(code));
    request.Commands.push_back({.Line = "KEYCODE.COM < " + input});
  }

  const dosbox::RunResult result = dosbox::RunHeadless(request);

  ASSERT_FALSE(result.TimedOut) << result.Log;
  ASSERT_EQ(result.Commands.size(), std::size(codes));
  for (size_t index = 0; index < std::size(codes); ++index) {
    EXPECT_EQ(result.Commands[index].ExitCode, codes[index]) << "command " << index;
  }
  EXPECT_EQ(result.Files.at("KEY.TXT"), std::string(1, '\xFF'));  // the last program's file is on C:
}

TEST(DosBoxRunner, StopsARunThatOverrunsItsTimeLimit) {
  // Headless, no key ever comes: the second command waits for ever.
  dosbox::RunRequest request = KeyCodeRun();
  request.Files["IN.TXT"] = "A";
  request.Commands = {{.Line = "KEYCODE.COM < IN.TXT"}, {.Line = "KEYCODE.COM"}, {.Line = "KEYCODE.COM < IN.TXT"}};
  request.TimeLimit = 3s;

  const dosbox::RunResult result = dosbox::RunHeadless(request);

  EXPECT_TRUE(result.TimedOut);
  EXPECT_LT(result.Elapsed, 5s);
  EXPECT_EQ(result.Commands[0].ExitCode, 'A');
  EXPECT_FALSE(result.Commands[1].ExitCode.has_value());
  EXPECT_FALSE(result.Commands[2].ExitCode.has_value());
}

// Width and height from a PNG's header chunk; 0 x 0 when it is no PNG.
std::pair<uint32_t, uint32_t> PngSize(const std::string& png) {
  const std::string signature = "\x89PNG\r\n\x1A\n";
  if (png.size() < 24 || png.compare(0, signature.size(), signature) != 0) return {0, 0};
  auto bigEndian = [&](size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<uint8_t>(png[at + i]);
    return value;
  };
  return {bigEndian(16), bigEndian(20)};
}

TEST(DosBoxRunnerWindow, TypedKeysAndChordsReachTheDosProgram) {
  dosbox::RunRequest request = KeyCodeRun();
  request.Commands = {{.Line = "ECHO Waiting for keys", .CaptureOutput = false},
                      {.Line = "KEYCODE.COM"},
                      {.Line = "KEYCODE.COM"},
                      {.Line = "KEYCODE.COM"}};
  const std::vector<dosbox::InputStep> steps = {dosbox::Screenshot(1, 300ms), dosbox::TypeText("x", 1),
                                                dosbox::PressKeys("Shift_L+Shift_R+l", 2),
                                                dosbox::PressKeys("Return", 3)};

  const dosbox::RunResult result = dosbox::RunWithWindow(request, steps);

  ASSERT_FALSE(result.TimedOut) << result.Log;
  EXPECT_EQ(result.StepsDone, steps.size());
  EXPECT_EQ(result.Commands[1].ExitCode, 'x');
  EXPECT_EQ(result.Commands[2].ExitCode, 'L');
  EXPECT_EQ(result.Commands[3].ExitCode, '\r');
  EXPECT_EQ(result.Files.at("KEY.TXT"), "\r");
  ASSERT_EQ(result.Screenshots.size(), 1u);
  EXPECT_EQ(PngSize(result.Screenshots[0]), std::make_pair(640u, 400u));  // the 80x25 text screen
}

}  // namespace
