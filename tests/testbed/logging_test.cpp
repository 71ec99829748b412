// The lines of the log file, byte for byte, with VUZ-TSR.COM resident on the
// testbed: which calls are logged, failed calls, folding of alike lines, the
// buffer-full notice, and the number, time and date columns with the
// heading that names them.
#include <gtest/gtest.h>

#include "capture/function_options.h"
#include "expected_texts.h"
#include "guest_code.h"
#include "resident_logger.h"

namespace testbed {
namespace {

using Logging = ResidentLogger;

const std::string VerifyLine = " $21 $54 Get Verify Flag     -> Off\r\n";

TEST_F(Logging, SelectionThroughTheCommandEntryDecidesWhichCallsAreLogged) {
  Install();
  LetTicksPass();
  EXPECT_EQ(File(), DefaultHeading);

  EXPECT_EQ(Dos(0x3000).AX, 0x0005);
  // Deselected: passed on unlogged, and the caller still gets DOS's answer.
  Command(15, 0x30);
  EXPECT_EQ(Command(17, 0x30).AL, 0);
  EXPECT_EQ(Dos(0x3000).AX, 0x0005);
  // Not selected at start-up until command 14 selects it.
  EXPECT_EQ(Command(17, 0x54).AL, 0);
  Dos(0x5400);
  Command(14, 0x54);
  EXPECT_EQ(Command(17, 0x54).AL, 1);
  Dos(0x5400);
  // Selected but not loggable: passed on unlogged.
  Command(14, 0xB7);
  EXPECT_EQ(Command(17, 0xB7).AL, 1);
  EXPECT_EQ(Command(16, 0xB7).AL, 0);
  EXPECT_EQ(Dos(0xB7FF).AX, 0xB700);
  Command(14, 0x30);
  Dos(0x3000);
  LetTicksPass();
  EXPECT_EQ(File(), DefaultHeading + VersionLine + VerifyLine + VersionLine);
  ExpectNoViolations();
}

// The INT 21h hook decides with one bit of LoggedFunctions a function. Bit
// by bit it must say what the settings say, computed here on their own:
// logging on and, for 3Fh and 40h, ReadWriteLogging, for the others Selected
// and Loggable. Each writer of those settings in turn: the installer (with
// /L), the L hotkey, commands 31, 14 and 15, any other set command, the
// unload.
class LoggedFunctions : public ResidentLogger {
 protected:
  // How many functions are logged now.
  unsigned ExpectTableFollowsSettings(const char* after) const {
    const bool on = Setting(VUZ_SETTING(LoggingOn)) != 0;
    const bool readWrite = Setting(VUZ_SETTING(ReadWriteLogging)) != 0;
    unsigned logged = 0;
    for (unsigned f = 0; f <= 0xFF; ++f) {
      const bool expected =
          on && (f == 0x3F || f == 0x40 ? readWrite
                                        : InOptionSet(__builtin_offsetof(FunctionOptionsRecord, Selected), f) &&
                                              InOptionSet(__builtin_offsetof(FunctionOptionsRecord, Loggable), f));
      const bool bit = (Byte("LoggedFunctions", static_cast<uint16_t>(f / 8)) >> f % 8 & 1) != 0;
      EXPECT_EQ(bit, expected) << after << ": function " << std::hex << f;
      logged += bit;
    }
    return logged;
  }
};

TEST_F(LoggedFunctions, FollowEveryChangeOfTheSettingsTheyComeFrom) {
  Install(std::string(LogName) + " /L");
  EXPECT_EQ(ExpectTableFollowsSettings("installed with /L"), 0u);
  Hotkey(ScanL);
  const unsigned selection = ExpectTableFollowsSettings("L hotkey on");
  EXPECT_GT(selection, 100u);
  EXPECT_EQ(Byte("LoggedFunctions", 0x3F / 8) & 0x80, 0);  // 3Fh selected, but not read/write logging
  Command(31, 5);  // any byte but 0 is true
  EXPECT_EQ(ExpectTableFollowsSettings("command 31 with 5"), selection + 2);
  Command(15, 0x3F);  // deselected: still logged, through ReadWriteLogging
  Command(15, 0x30);
  Command(14, 0x54);
  Command(14, 0xB7);  // selected, but not loggable
  EXPECT_EQ(ExpectTableFollowsSettings("commands 14 and 15"), selection + 2);
  Command(31, 0);
  EXPECT_EQ(ExpectTableFollowsSettings("command 31 with 0"), selection);
  Command(2, 1);  // time column: the table as it was
  EXPECT_EQ(ExpectTableFollowsSettings("command 2"), selection);
  Hotkey(ScanL);
  EXPECT_EQ(ExpectTableFollowsSettings("L hotkey off"), 0u);
  Hotkey(ScanL);
  Command(31, 1);
  EXPECT_EQ(ExpectTableFollowsSettings("L hotkey on again"), selection + 2);
  EXPECT_EQ(Command(12).AL, 1);
  EXPECT_EQ(ExpectTableFollowsSettings("unloaded"), 0u);
}

TEST_F(Logging, ReadsAndWritesAreLoggedOnlyWithReadWriteLogging) {
  Install();
  EXPECT_EQ(Command(30).AL, 0);
  const uint16_t handle = DosWithName(0x3C00, "DATA.TXT").AX;
  ASSERT_EQ(handle, 5);
  RegisterFrame write{};
  write.AX = 0x4000;
  write.BX = handle;
  write.CX = 3;
  write.DS = machine.Scratch().Segment;
  write.DX = machine.Scratch().Offset;
  RegisterFrame read = write;
  read.AX = 0x3F00;
  read.CX = 10;
  RegisterFrame rewind{};
  rewind.AX = 0x4200;
  rewind.BX = handle;
  // Selected (as at start-up), but ReadWriteLogging off: not logged.
  EXPECT_EQ(Command(17, 0x3F).AL, 1);
  EXPECT_EQ(Dos(write).AX, 3);
  Dos(rewind);
  EXPECT_EQ(Dos(read).AX, 3);
  // Command 31 switches it on: logged, even when deselected.
  Command(15, 0x40);
  Command(31, 1);
  EXPECT_EQ(Command(30).AL, 1);
  Dos(write);
  Dos(rewind);
  Dos(read);
  Command(31, 0);
  Dos(write);
  LetTicksPass();
  EXPECT_EQ(File(), DefaultHeading +
                        " $21 $3C Create File         [      ] DATA.TXT -> Handle 5\r\n"
                        " $21 $42 Seek From Start     Handle 5, 0 bytes -> to byte 0\r\n"
                        " $21 $40 Write File          Handle 5, 3 bytes ->  wrote 3 bytes\r\n"
                        " $21 $42 Seek From Start     Handle 5, 0 bytes -> to byte 0\r\n"
                        " $21 $3F Read File           Handle 5, 10 bytes ->  read 6 bytes (partial read)\r\n");
  ExpectNoViolations();
}

TEST_F(Logging, FailedCallsAreDroppedUnlessFailedCallLoggingMarksThem) {
  Install();
  LetTicksPass();
  const uint16_t nextFree = NextFree();
  RegisterFrame open = DosWithName(0x3D00, "NONE.TXT");
  EXPECT_EQ(open.Flags & CarryFlag, CarryFlag);
  EXPECT_EQ(open.AX, 2);
  EXPECT_EQ(NextFree(), nextFree);  // no line, no notice, nothing counted

  EXPECT_EQ(Command(32).AL, 0);
  Command(33, 1);
  EXPECT_EQ(Command(32).AL, 1);
  open = DosWithName(0x3D00, "NONE.TXT");
  EXPECT_EQ(open.Flags & CarryFlag, CarryFlag);
  EXPECT_EQ(open.AX, 2);
  DosWithName(0x4100, "NONE.TXT");
  Command(31, 1);
  RegisterFrame read{};
  read.AX = 0x3F00;
  read.BX = 99;
  read.CX = 10;
  EXPECT_EQ(Dos(read).AX, 6);
  Dos(0x3000);  // a call that succeeds keeps its name
  Command(33, 0);
  DosWithName(0x4100, "NONE.TXT");
  LetTicksPass();
  EXPECT_EQ(File(), DefaultHeading +
                        " $21 $3D Open (Re*d-only)    NONE.TXT -> Error 2\r\n"
                        " $21 $41 Delete F*le         NONE.TXT ->  Error 2\r\n"
                        " $21 $3F Read Fil*           Handle 99, 10 bytes -> Error 6\r\n" +
                        VersionLine);
  ExpectNoViolations();
}

// Function 02h lines are alike whatever the character: the first 20
// characters are " $21 $02 Display Cha".
std::string CharacterLine(char c) {
  return std::string(" $21 $02 Display Character   $") + "6" + static_cast<char>('1' + (c - 'a')) + " (" + c + ")\r\n";
}

TEST_F(Logging, RunsOfAlikeLinesAreFoldedIntoARepeatNotice) {
  Install();
  LetTicksPass();
  EXPECT_EQ(Command(9).BX, 3);
  for (char c : {'a', 'b', 'c', 'd'}) Dos(0x0200, static_cast<uint8_t>(c));
  for (int i = 0; i != 6; ++i) Dos(0x3000);
  Dos(0x1900);
  // A run may span flushes: the notice comes when the run ends.
  for (int i = 0; i != 4; ++i) Dos(0x3000);
  LetTicksPass();
  for (int i = 0; i != 5; ++i) Dos(0x3000);
  Dos(0x1900);
  // Folding off: every line is kept and no notice written.
  Command(10, 0, 0);
  EXPECT_EQ(Command(9).BX, 0);
  for (int i = 0; i != 5; ++i) Dos(0x3000);
  Dos(0x1900);
  LetTicksPass();
  EXPECT_EQ(File(), DefaultHeading + CharacterLine('a') + CharacterLine('b') + CharacterLine('c') +
                        Notice("< call repeated 1 more time >") + VersionLine + VersionLine + VersionLine +
                        Notice("< call repeated 3 more times >") + DriveLine + VersionLine + VersionLine + VersionLine +
                        Notice("< call repeated 6 more times >") + DriveLine + VersionLine + VersionLine + VersionLine +
                        VersionLine + VersionLine + DriveLine);
  ExpectNoViolations();
}

// A tick every 5 million instructions: a burst of calls fills the buffer
// before any flush can run. A flush takes two ticks: one asks for it, the
// next runs it.
class SlowTicks : public ResidentLogger {
 protected:
  static Options Slow() {
    Options options;
    options.TimerPeriod = 5000000;
    options.DefaultLimit = 200000000;
    return options;
  }
  SlowTicks() : ResidentLogger(Slow()) {}

  // Calls made between two ticks.
  void Burst(int calls, uint16_t ax) {
    const uint64_t ticks = machine.TimerInterrupts();
    for (int i = 0; i != calls; ++i) Dos(ax);
    ASSERT_EQ(machine.TimerInterrupts(), ticks) << "a tick fell into the burst";
  }
};

TEST_F(SlowTicks, LinesLostToAFullBufferAreCountedInTheNextLine) {
  Install();
  LetTicksPass(2);
  ASSERT_EQ(File(), DefaultHeading);
  Command(10, 0, 0);  // no folding: each call gives a line
  // 48 bytes a line: 84 lines fill the buffer to 4033 (4033 + 82 > 4096),
  // the other 16 are lost.
  Burst(100, 0x3000);
  EXPECT_EQ(NextFree(), 1 + 84 * 48);
  LetTicksPass(2);
  Burst(1, 0x1900);
  LetTicksPass(2);
  // Exactly one line lost: no "s".
  Burst(85, 0x3000);
  LetTicksPass(2);
  Burst(1, 0x1900);
  LetTicksPass(2);
  std::string lines;
  for (int i = 0; i != 84; ++i) lines += VersionLine;
  EXPECT_EQ(File(), DefaultHeading + lines + Notice("< buffer was full - missed 16 lines >") + DriveLine + lines +
                        Notice("< buffer was full - missed 1 line >") + DriveLine);
  ExpectNoViolations();
}

// The title line of the heading for a choice of columns, and its borders
// with a junction above and below every inner bar.
std::string Heading(bool in, bool fn, bool time, bool date) {
  std::string title;
  if (in) title += "\xB3In#";
  if (fn) title += std::string("\xB3") + "Fn#";
  title += "\xB3Operation          \xB3Information sent -> returned";
  title.resize(79 - (time ? 11 : 0) - (date ? 9 : 0), ' ');
  if (time) title += "\xB3Time      ";
  if (date) title += std::string("\xB3") + "Date    ";
  title += "\xB3";
  return expected::Box(title);
}

TEST_F(Logging, EveryColumnChoiceGivesItsHeadingAndLineLayout) {
  ASSERT_EQ(Heading(true, true, false, false), DefaultHeading);
  Install();
  machine.Dos().Firmware().SetToday(Bios::Date{2004, 2, 9});
  for (int choice = 0; choice != 16; ++choice) {
    const bool in = choice & 1, fn = choice & 2, time = choice & 4, date = choice & 8;
    SCOPED_TRACE(testing::Message() << "In# " << in << " Fn# " << fn << " time " << time << " date " << date);
    Command(21, in);
    Command(23, fn);
    Command(2, time);
    Command(6, date);
    Command(11);  // a new heading for the new columns
    LetTicksPass();
    machine.Dos().Firmware().SetTickCount(595408);  // 09:05:03.04
    Dos(0x3000);
    std::string line = std::string(in ? " $21" : "") + (fn ? " $30" : "") + " Get DOS Version     -> 5.0 (OEM #255)";
    if (time || date) line.resize(time && date ? 58 : time ? 67 : 70, ' ');
    if (time) line += " 09:05:03.04";
    if (date) line += " 02/09/04";
    LetTicksPass();
    EXPECT_EQ(File(), Heading(in, fn, time, date) + line + "\r\n");
  }
  // One in full: all four columns, a 79-character line.
  EXPECT_EQ(File().substr(File().size() - 81),
            " $21 $30 Get DOS Version     -> 5.0 (OEM #255)             09:05:03.04 02/09/04\r\n");
  ExpectNoViolations();
}

TEST_F(Logging, TimeAndDateComeFromTheDosClock) {
  Install();
  Command(2, 1);
  Command(6, 1);
  Command(21, 0);
  Command(23, 0);
  struct Moment {
    uint32_t Ticks;
    Bios::Date Date;
    const char* Columns;
  };
  const Moment moments[] = {
      {0, {1991, 7, 1}, "00:00:00.00 07/01/91"},
      {1573007, {1999, 12, 31}, "23:59:58.09 12/31/99"},
      {595408, {2000, 10, 10}, "09:05:03.04 10/10/00"},
  };
  std::string expected;
  for (const Moment& m : moments) {
    LetTicksPass();
    machine.Dos().Firmware().SetToday(m.Date);
    machine.Dos().Firmware().SetTickCount(m.Ticks);
    Dos(0x1900);
    expected += " Get Current Disk    -> Physical drive C:" + std::string(17, ' ') + " " + m.Columns + "\r\n";
  }
  LetTicksPass();
  EXPECT_EQ(File().substr(File().size() - expected.size()), expected);
  ExpectNoViolations();
}

// KEYCODE.COM run after the keys typed so far and a Ctrl-C, which ends it.
void RunKeyCodeUntilCtrlC(Testbed& machine) {
  machine.PressKey(ScanCtrl);
  machine.TypeKey(0x2E, 0x03);
  machine.ReleaseKey(ScanCtrl);
  RunResult run = machine.Run(KEYCODE_COM);
  ASSERT_EQ(run.End, Ending::Exited) << run.FaultText;
  EXPECT_EQ(run.Type, EndType::ControlC);
}

// KEYCODE.COM waits for a key with 08h, which is logged; Ctrl-C ends it
// there, so that call never comes back to the logger. Logging goes on all
// the same, and the program's terminate address is as DOS keeps it.
TEST_F(Logging, ProgramEndedByCtrlCInTheMiddleOfALoggedCallLeavesLoggingOn) {
  Install();
  machine.Idle(40);
  const FarPtr terminate = machine.Vector(0x22);
  RunKeyCodeUntilCtrlC(machine);
  EXPECT_TRUE(SameFarPtr(machine.Vector(0x22), terminate));
  Dos(0x3000);
  machine.Idle(40);
  EXPECT_EQ(machine.ReadFile("C:\\LOG.TXT"), DefaultHeading + VersionLine);
  EXPECT_TRUE(machine.Unsupported().empty()) << machine.Unsupported().front();
}

// With BREAK ON, DOS looks for a Ctrl-C in the logger's own time read for
// the line of a call that came back: KEYCODE.COM's 08h gets the "a" (and
// comes back with the carry it sent, so FAILED ON keeps its line), and the
// Ctrl-C after it ends the program in that read, which never comes back.
// Logging goes on all the same.
TEST_F(Logging, ProgramEndedByCtrlCInTheTimeReadOfItsLineLeavesLoggingOn) {
  Install();
  Command(2, 1);
  Command(33, 1);
  Dos(0x3301, 1);
  machine.Idle(40);
  machine.TypeKey(0x1E, 'a');
  RunKeyCodeUntilCtrlC(machine);
  EXPECT_FALSE(machine.ReadFile("C:\\KEY.TXT").has_value());  // it got no further than its line
  const size_t before = File().size();
  Dos(0x3000);
  machine.Idle(40);
  EXPECT_NE(File().find(" $21 $30 Get DOS Version ", before), std::string::npos);
  EXPECT_TRUE(machine.Unsupported().empty()) << machine.Unsupported().front();
}

// A program whose Ctrl-C handler does not go back to DOS but resets its
// stack and carries on, as shells and editors do: the logged call it was in
// never comes back. An unload then gives the program its own terminate
// address back, so that its end does not jump into the freed memory.
TEST_F(Logging, UnloadGivesBackTheTerminateAddressOfACallThatNeverCameBack) {
  Install();
  machine.Idle(40);
  const FarPtr base = FarAdvance(machine.Scratch(), 0x0400);
  const uint16_t savedSp = static_cast<uint16_t>(base.Offset + 0x80);
  const uint16_t savedSs = static_cast<uint16_t>(base.Offset + 0x82);
  auto word = [](uint16_t w) { return std::string{static_cast<char>(w & 0xFF), static_cast<char>(w >> 8)}; };
  // INT 60h: note SS:SP, read a key with 01h (logged), IRET.
  const std::string routine = "\x2E\x89\x26" + word(savedSp) + "\x2E\x8C\x16" + word(savedSs) + "\xB4\x01\xCD\x21\xCF";
  // INT 23h: back to the noted SS:SP, and IRET from INT 60h.
  const std::string handler = "\xFA\x2E\x8E\x16" + word(savedSs) + "\x2E\x8B\x26" + word(savedSp) + "\xFB\xCF";
  const FarPtr breakHandler = FarAdvance(base, 0x40);
  machine.WriteBlock(base, routine);
  machine.WriteBlock(breakHandler, handler);
  machine.SetVector(0x60, base);
  machine.SetVector(0x23, breakHandler);
  const FarPtr terminate = MakeFarPtr(machine.CurrentPsp(), 0x0A);
  const uint32_t own = machine.ReadWord(terminate) | (machine.ReadWord(FarAdvance(terminate, 2)) << 16);
  machine.PressKey(ScanCtrl);
  machine.TypeKey(0x2E, 0x03);
  machine.ReleaseKey(ScanCtrl);
  RegisterFrame regs{};
  ASSERT_EQ(machine.Interrupt(0x60, regs).End, Ending::Returned);
  Command(12);
  EXPECT_EQ(machine.ReadWord(terminate) | (machine.ReadWord(FarAdvance(terminate, 2)) << 16), own);
  EXPECT_TRUE(machine.Unsupported().empty()) << machine.Unsupported().front();
}

// A program's critical-error handler that writes through DOS: its call is
// logged, but DOS must not be asked for the time inside the critical error;
// the line shows the time DOS gave last.
TEST_F(Logging, ALineMadeInsideACriticalErrorShowsTheTimeLastRead) {
  Install();
  LetTicksPass();
  Command(2, 1);
  const uint16_t handle = DosWithName(0x3C00, "C:\\DATA.DAT").AX;
  const FarPtr handler = FarAdvance(machine.Scratch(), 0x0600);
  machine.WriteBlock(handler, GuestCode().Enter().MovAx(0x0200).MovDx('x').Int(0x21).Leave().MovAl(3).Iret().Text());
  machine.SetVector(0x24, handler);
  machine.SetDriveNotReady(1);
  RegisterFrame write = DosRegs(0x4000);  // not logged: handle writes are off
  write.BX = handle;
  write.CX = 1;
  write.DS = machine.Scratch().Segment;
  write.DX = machine.Scratch().Offset;
  EXPECT_TRUE(Dos(write).Flags & 1);  // failed by the handler
  LetTicksPass();
  const std::string log = File();
  const size_t created = log.find(" $21 $3C Create File");
  const size_t shown = log.find(" $21 $02 Display Character   $78 (x)");
  ASSERT_NE(created, std::string::npos) << log;
  ASSERT_NE(shown, std::string::npos) << log;
  EXPECT_EQ(log.substr(shown + 79 - 12, 12), log.substr(created + 79 - 12, 12));
  ExpectNoViolations();
}

TEST_F(Logging, LongLinesAreCutToTheirWidth) {
  Install();
  LetTicksPass();
  Command(33, 1);
  const std::string path = "C:\\" + std::string(85, 'X');
  DosWithName(0x4100, path);  // fails: the line is 99 characters and more
  Command(2, 1);
  Command(6, 1);
  machine.Dos().Firmware().SetTickCount(595408);
  DosWithName(0x4100, path);
  LetTicksPass();
  EXPECT_EQ(File(), DefaultHeading + " $21 $41 Delete F*le         " + path.substr(0, 70) + "\r\n" +
                        " $21 $41 Delete F*le         " + path.substr(0, 29) + " 09:05:03.04 07/01/91\r\n");
  ExpectNoViolations();
}

class LoggingUnderDos2 : public ResidentLogger {
 protected:
  LoggingUnderDos2() : ResidentLogger(WithDos(2, 11)) {}
};

// Another program's INT 28h handler calls DOS while a console read that is
// not logged waits on DOS 2.x's I/O stack: the logger's own PSP calls must
// not use that stack.
TEST_F(LoggingUnderDos2, ACallFromAnIdleHandlerIsLoggedWithoutReenteringDos) {
  Install();
  LetTicksPass();
  Command(15, 0x08);
  const FarPtr code = FarAdvance(machine.Scratch(), 0x0400);
  const uint16_t ran = static_cast<uint16_t>(code.Offset + 0x100);
  machine.WriteBlock(MakeFarPtr(code.Segment, ran), std::string(1, '\0'));
  GuestCode handler;
  handler.Enter().OnlyOnce(ran).MovAx(0x3000).Int(0x21).Leave().Iret();
  machine.WriteBlock(code, handler.Text());
  machine.SetVector(0x28, code);

  RegisterFrame read = DosRegs(0x0800);
  ASSERT_EQ(machine.Interrupt(0x21, read, 400000).End, Ending::LimitReached);
  EXPECT_EQ(machine.ReadByte(MakeFarPtr(code.Segment, ran)), 1);
  machine.TypeKey(0x1E, 'a');
  ASSERT_EQ(machine.Continue().End, Ending::Returned);
  ExpectNoViolations();
  EXPECT_EQ(machine.ReadByte(machine.CriticalErrorAddress()), 0);
  LetTicksPass();
  EXPECT_NE(File().find(" $21 $30 Get DOS Version "), std::string::npos) << File();
  EXPECT_EQ(File().find(" $21 $08 "), std::string::npos) << File();
}

}  // namespace
}  // namespace testbed
