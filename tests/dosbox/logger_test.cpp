// The logger end to end in DOSBox, a real DOS: installed from the prompt, it
// logs a program's console, file, directory, FCB, drive, date and vector
// calls into exactly the expected text; and the three hotkeys, typed as a
// user would, switch logging off and on, clear the log file and unload it,
// giving back all the memory it took.
#include <gtest/gtest.h>

#include <string>

#include "dosbox_runner.h"
#include "expected_texts.h"

namespace {

using namespace std::chrono_literals;

// The heading of a new log with the default columns, In# and Fn#.
std::string Heading() { return expected::Heading(false); }

// The lines TOUCH.COM leaves for a file name.
std::string TouchLines(const std::string& name) {
  return " $21 $3C Create File         [      ] " + name + " -> Handle 5\r\n" +
         " $21 $3E Close File          Handle 5\r\n" +
         " $21 $41 Delete File         " + name + " ->  Deleted\r\n";
}

// The lines KEYCODE.COM leaves: KEY.TXT being written (the write itself is
// not logged by default). Its key read is sent with the carry flag set,
// which function 08h leaves alone, so it reads as failed and is not logged.
const std::string KeyFileLines =
    " $21 $3C Create File         [      ] KEY.TXT -> Handle 5\r\n"
    " $21 $3E Close File          Handle 5\r\n";

TEST(LoggerInDosBox, LogsASampleProgramIntoExactlyTheExpectedText) {
  dosbox::RunRequest request = dosbox::WithHostFiles({VUZ_TSR_COM, SAMPLE_COM, WAIT_COM});
  request.Commands = {{.Line = "VUZ-TSR.COM vuz.log"}, {.Line = "SAMPLE.COM"}, {.Line = "WAIT.COM"}};

  const dosbox::RunResult result = dosbox::RunHeadless(request);

  ASSERT_FALSE(result.TimedOut) << result.Log;
  EXPECT_EQ(result.Commands[0].ExitCode, 0);
  EXPECT_TRUE(result.Commands[0].Output.ends_with("\r\nLogging to C:\\VUZ.LOG\r\n")) << result.Commands[0].Output;
  EXPECT_EQ(result.Commands[1].ExitCode, 0);
  EXPECT_EQ(result.Commands[1].Output, "Hi!\r\nNotes of the sample program.\r\n");
  // Functions 3Fh, 40h, 1Ah, 44h and 48h-4Ah and the failed calls are not
  // logged by default; the last two of the five characters fold into a
  // notice.
  EXPECT_EQ(result.Files.at("VUZ.LOG"),
            Heading() +
                " $21 $30 Get DOS Version     -> 5.0 (OEM #255)\r\n"
                " $21 $19 Get Current Disk    -> Physical drive C:\r\n"
                " $21 $36 Get Free Diskspace  Default drive -> 262,111,744 bytes\r\n"
                " $21 $2B Set System Date     Jul 15/91\r\n"
                " $21 $2A Get System Date     -> Mon Jul 15/91\r\n"
                " $21 $35 Get Intr Vector     Int $60 -> No interrupt handler\r\n"
                " $21 $47 Get Current Dir     Drive 0 -> \r\n"
                " $21 $02 Display Character   $48 (H)\r\n"
                " $21 $02 Display Character   $69 (i)\r\n"
                " $21 $02 Display Character   $21 (!)\r\n"
                "\r\n"
                "                    < call repeated 2 more times >\r\n"
                "\r\n"
                " $21 $0B Check Kybrd Status  No character in buffer\r\n"
                " $21 $39 Create Directory    SAMPLE.DIR -> successful\r\n"
                " $21 $3B Change Directory    SAMPLE.DIR -> successful\r\n"
                " $21 $3C Create File         [      ] NOTES.TXT -> Handle 5\r\n"
                " $21 $42 Seek From Start     Handle 5, 0 bytes -> to byte 0\r\n"
                " $21 $42 Seek From End       Handle 5, 0 bytes -> (get size:) 30 bytes\r\n"
                " $21 $42 Seek From Start     Handle 5, 10 bytes -> to byte 10\r\n"
                " $21 $3E Close File          Handle 5\r\n"
                " $21 $3D Open (Read-only)    NOTES.TXT -> Handle 5\r\n"
                " $21 $3E Close File          Handle 5\r\n"
                " $21 $56 Rename File         NOTES.TXT as RENAMED.TXT -> successful\r\n"
                " $21 $43 Get Attributes      -> [     A] RENAMED.TXT -> [     A]\r\n"
                " $21 $4E Find First File     [      ] *.TXT -> RENAMED.TXT\r\n"
                " $21 $41 Delete File         RENAMED.TXT ->  Deleted\r\n"
                " $21 $16 FCB Create File     RECORDS.DAT (file created)\r\n"
                " $21 $15 FCB Seq. Write      RECORDS.DAT, 1th 128-byte record (successful write)\r\n"
                " $21 $10 FCB Close File      RECORDS.DAT (found & closed)\r\n"
                " $21 $11 FCB Find First      ????????.DAT -> RECORDS.DAT\r\n"
                " $21 $13 FCB Delete File     RECORDS.DAT (at least one matching file)\r\n"
                " $21 $3B Change Directory    .. -> successful\r\n"
                " $21 $3A Remove Directory    SAMPLE.DIR -> successful\r\n");
}

// FULLSTAT.COM (tests/guest/full_state.cpp) sets every general register in
// full, ESP's upper half, FS, GS and EFLAGS, makes logged calls and spins
// while their lines wait to be written, and reports what of its state came
// back changed: nothing, neither from the calls nor from the flush that
// interrupts the spin.
TEST(LoggerInDosBox, KeepsTheFullStateOfTheProgramItInterrupts) {
  dosbox::RunRequest request = dosbox::WithHostFiles({VUZ_TSR_COM, WAIT_COM, FULLSTAT_COM});
  // The heading is written first: the calls' lines are asked to be written
  // during the spin.
  request.Commands = {{.Line = "VUZ-TSR.COM vuz.log"}, {.Line = "WAIT.COM 4"}, {.Line = "FULLSTAT.COM 9"}};

  const dosbox::RunResult result = dosbox::RunHeadless(request);

  ASSERT_FALSE(result.TimedOut) << result.Log;
  EXPECT_EQ(result.Commands[2].Output, "calls: kept\r\nspin 1: kept\r\n");
  EXPECT_EQ(result.Commands[2].ExitCode, 0);
  const std::string version = " $21 $30 Get DOS Version     -> 5.0 (OEM #255)\r\n";
  EXPECT_EQ(result.Files.at("VUZ.LOG"), Heading() + version + version + version);
}

// Watching the mouse driver (which DOSBox has) and the multiplex interrupt:
// the calls of a program appear in the log with what came back.
TEST(LoggerInDosBox, LogsTheCallsOfWatchedInterrupts) {
  dosbox::RunRequest request = dosbox::WithHostFiles({VUZ_TSR_COM, VUZ_COM, WATCHES_COM, WAIT_COM});
  request.Commands = {{.Line = "VUZ-TSR.COM vuz.log"}, {.Line = "VUZ.COM WATCH 33 2F"}, {.Line = "WATCHES.COM"},
                      {.Line = "WAIT.COM"}};

  const dosbox::RunResult result = dosbox::RunHeadless(request);

  ASSERT_FALSE(result.TimedOut) << result.Log;
  EXPECT_EQ(result.Commands[1].ExitCode, 0);
  EXPECT_NE(result.Commands[1].Output.find("\r\n  Watching           WATCH 33 2F\r\n"), std::string::npos)
      << result.Commands[1].Output;
  EXPECT_EQ(result.Commands[2].ExitCode, 0);
  // DOSBox's answers: a mouse with three buttons, at the middle of the
  // screen; no Windows; an XMS driver.
  EXPECT_EQ(result.Files.at("VUZ.LOG"),
            Heading() +
                " $33 $00 Int $33 AX=$0000    BX=$1111 CX=$2222 DX=$3333 -> AX=$FFFF BX=$0003\r\n"
                " $33 $00 Int $33 AX=$0003    BX=$1111 CX=$2222 DX=$3333 -> BX=$0000 CX=$0140 DX=$0064\r\n"
                " $2F $16 Int $2F AX=$1600    BX=$1111 CX=$2222 DX=$3333 ->\r\n"
                " $2F $43 Int $2F AX=$4300    BX=$1111 CX=$2222 DX=$3333 -> AX=$4380\r\n");
}

// One run: L while a program waits for a key (off), a marker, L again (on);
// then C; then U, with the free memory measured before installation, while
// installed and after the unload. The shell's COPY does not go through
// INT 21h, so it takes the log as it stands without adding to it.
TEST(LoggerInDosBox, HotkeysSwitchLoggingClearTheLogAndUnloadIt) {
  dosbox::RunRequest request = dosbox::WithHostFiles({VUZ_TSR_COM, KEYCODE_COM, FREEMEM_COM, TOUCH_COM, WAIT_COM});
  request.Commands = {
      {.Line = "FREEMEM.COM"},         // 0
      {.Line = "VUZ-TSR.COM VUZ.LOG"},  // 1
      {.Line = "TOUCH.COM ONE.TXT"},    // 2
      {.Line = "KEYCODE.COM"},          // 3: L (off), then a
      {.Line = "TOUCH.COM TWO.TXT"},    // 4
      {.Line = "KEYCODE.COM"},          // 5: L (on), then b
      {.Line = "TOUCH.COM THREE.TXT"},  // 6
      {.Line = "WAIT.COM"},             // 7
      {.Line = "COPY VUZ.LOG AFTER_L.TXT"},
      {.Line = "KEYCODE.COM"},          // 9: C, then c
      {.Line = "TOUCH.COM FOUR.TXT"},   // 10
      {.Line = "WAIT.COM"},             // 11
      {.Line = "COPY VUZ.LOG AFTER_C.TXT"},
      {.Line = "FREEMEM.COM"},          // 13
      {.Line = "KEYCODE.COM"},          // 14: U, then d
      {.Line = "FREEMEM.COM"},          // 15
      {.Line = "TOUCH.COM FIVE.TXT"},   // 16
      {.Line = "WAIT.COM"},             // 17
  };
  request.TimeLimit = 60s;
  const std::vector<dosbox::InputStep> steps = {
      dosbox::PressKeys("Shift_L+Shift_R+l", 3, 500ms),  dosbox::TypeText("a", 3, 1500ms),
      dosbox::PressKeys("Shift_L+Shift_R+l", 5, 500ms),  dosbox::TypeText("b", 5, 1500ms),
      dosbox::PressKeys("Shift_L+Shift_R+c", 9, 500ms),  dosbox::TypeText("c", 9, 1500ms),
      dosbox::PressKeys("Shift_L+Shift_R+u", 14, 500ms), dosbox::TypeText("d", 14, 3500ms),
  };

  const dosbox::RunResult result = dosbox::RunWithWindow(request, steps);

  ASSERT_FALSE(result.TimedOut) << result.Log;
  ASSERT_EQ(result.StepsDone, steps.size());
  EXPECT_EQ(result.Commands[1].ExitCode, 0);
  for (const auto& [command, key] : {std::pair{3, 'a'}, {5, 'b'}, {9, 'c'}, {14, 'd'}})
    EXPECT_EQ(result.Commands[command].ExitCode, key) << "the hotkey reached the program of command " << command;

  // L: between off and on, TWO.TXT and the first KEYCODE's file are missing.
  EXPECT_EQ(result.Files.at("AFTER_L.TXT"), Heading() + TouchLines("ONE.TXT") + KeyFileLines + TouchLines("THREE.TXT"));
  // C: the file emptied and begun again with the heading.
  EXPECT_EQ(result.Files.at("AFTER_C.TXT"), Heading() + KeyFileLines + TouchLines("FOUR.TXT"));
  // U: nothing is logged after it, and the memory is as before installation.
  EXPECT_EQ(result.Files.at("VUZ.LOG"), result.Files.at("AFTER_C.TXT"));
  EXPECT_NE(result.Commands[13].Output, result.Commands[0].Output);
  EXPECT_EQ(result.Commands[15].Output, result.Commands[0].Output);
  EXPECT_EQ(result.Commands[16].ExitCode, 0);
}

// Lines logged with IRQ 0 masked, so that no tick can flush them, then an
// unload by each of the three ways: every line reaches the log file.
TEST(LoggerInDosBox, EachWayOfUnloadingWritesThePendingLinesFirst) {
  dosbox::RunRequest request = dosbox::WithHostFiles({VUZ_TSR_COM, VUZ_COM, KEYCODE_COM, NOTICK_COM});
  request.Commands = {
      {.Line = "VUZ-TSR.COM ONE.LOG"},   {.Line = "NOTICK.COM 40"}, {.Line = "VUZ-TSR.COM /U"},
      {.Line = "NOTICK.COM"},            // 3
      {.Line = "VUZ-TSR.COM TWO.LOG"},   {.Line = "NOTICK.COM 40"}, {.Line = "VUZ.COM UNLOAD"},
      {.Line = "NOTICK.COM"},            // 7
      {.Line = "VUZ-TSR.COM THREE.LOG"}, {.Line = "NOTICK.COM 40"},
      {.Line = "KEYCODE.COM"},           // 10: U, then k
      {.Line = "NOTICK.COM"},
  };
  request.TimeLimit = 60s;
  const std::vector<dosbox::InputStep> steps = {dosbox::PressKeys("Shift_L+Shift_R+u", 10, 500ms),
                                                dosbox::TypeText("k", 10, 3500ms)};

  const dosbox::RunResult result = dosbox::RunWithWindow(request, steps);

  ASSERT_FALSE(result.TimedOut) << result.Log;
  ASSERT_EQ(result.StepsDone, steps.size());
  std::string lines;
  for (int i = 0; i != 20; ++i)
    lines += " $21 $30 Get DOS Version     -> 5.0 (OEM #255)\r\n $21 $19 Get Current Disk    -> Physical drive C:\r\n";
  EXPECT_EQ(result.Commands[2].Output, expected::Banner + expected::Unloaded);
  EXPECT_EQ(result.Commands[6].Output, expected::Unloaded);
  EXPECT_EQ(result.Commands[10].ExitCode, 'k');
  EXPECT_EQ(result.Files.at("ONE.LOG"), Heading() + lines);
  EXPECT_EQ(result.Files.at("TWO.LOG"), Heading() + lines);
  EXPECT_EQ(result.Files.at("THREE.LOG"), Heading() + lines);
}

}  // namespace
