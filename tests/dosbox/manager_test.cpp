// The resident manager in a real DOS: the guest TSR goes resident from the
// DOSBox prompt, a hotkey typed while a program waits for a key makes its
// popup append to a file, and after unloading the free memory is what it
// was before.
#include <gtest/gtest.h>

#include "dosbox_runner.h"

namespace {

using namespace std::chrono_literals;

TEST(ManagerInDosBox, HotkeyPopupWritesWhileAProgramWaitsAndUnloadingGivesTheMemoryBack) {
  dosbox::RunRequest request = dosbox::WithHostFiles({MANAGER_COM, KEYCODE_COM, FREEMEM_COM});
  request.Commands = {{.Line = "FREEMEM.COM"}, {.Line = "MANAGER.COM"},    {.Line = "FREEMEM.COM"},
                      {.Line = "KEYCODE.COM"}, {.Line = "MANAGER.COM /U"}, {.Line = "FREEMEM.COM"}};
  const std::vector<dosbox::InputStep> steps = {dosbox::PressKeys("Shift_L+Shift_R+a", 3, 500ms),
                                                dosbox::TypeText("x", 3, 1500ms)};

  const dosbox::RunResult result = dosbox::RunWithWindow(request, steps);

  ASSERT_FALSE(result.TimedOut) << result.Log;
  EXPECT_EQ(result.Commands[1].ExitCode, 0);
  EXPECT_NE(result.Commands[2].Output, result.Commands[0].Output);  // the TSR takes memory
  EXPECT_EQ(result.Commands[3].ExitCode, 'x');  // the hotkey never reached the program
  EXPECT_EQ(result.Files.at("POPUP.TXT"), "hotkey\r\n");
  EXPECT_EQ(result.Commands[4].Output, "unloaded\r\n");
  EXPECT_EQ(result.Commands[5].Output, result.Commands[0].Output);
}

}  // namespace
