// The flush of the log buffer into the log file, with VUZ-TSR.COM resident
// on the testbed: only at moments when DOS may be used, into whatever file
// the name gives at that moment, the heading of a new and of an appended
// file, and flushes that fail on a full disk or a drive that is not ready.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "resident_logger.h"

namespace testbed {
namespace {

using Flush = ResidentLogger;

TEST_F(Flush, WaitsWhileInDosIsSetAndRunsSoonAfterItIsClear) {
  Install();
  LetTicksPass();
  Dos(0x3000);
  machine.WriteByte(machine.InDosAddress(), 1);
  LetTicksPass(40);
  EXPECT_EQ(File(), DefaultHeading);
  EXPECT_GT(NextFree(), 1);
  machine.WriteByte(machine.InDosAddress(), 0);
  LetTicksPass(2);
  EXPECT_EQ(File(), DefaultHeading + VersionLine);
  EXPECT_EQ(NextFree(), 1);
  ExpectNoViolations();
}

// A cleared log starts as a new one does: nothing of the old one's run of
// alike lines is told in it.
TEST_F(Flush, AClearedLogTellsNothingOfTheOldOnesRun) {
  Install();
  LetTicksPass();
  for (int i = 0; i != 6; ++i) Dos(0x3000);  // 3 kept, 3 folded
  Command(11);
  Dos(0x1900);
  LetTicksPass();
  EXPECT_EQ(File(), DefaultHeading + DriveLine);
  ExpectNoViolations();
}

// A clear asked for while the flush writes the buffer waits until the flush
// has finished, then empties the file: it holds the new heading alone.
TEST_F(Flush, AClearAskedForDuringAFlushWaitsForIt) {
  Install();
  LetTicksPass();
  machine.SetTimerPeriod(0);  // no ticks while the lines are made
  for (int i = 0; i != 30; ++i) Dos(0x3000);
  machine.SetTimerPeriod(400);  // ticks close together, so that some land in the flush
  machine.PressKey(ScanLeftShift);
  machine.PressKey(ScanRightShift);
  ASSERT_EQ(machine.Idle(100, 20).End, Ending::LimitReached);
  bool flushing = false;
  for (int step = 0; step != 200000 && !flushing; ++step) {
    flushing = Byte("DosContextActive") == 1 && Byte("GuardFlags") == 1;  // BufferBusy
    if (!flushing) {
      ASSERT_EQ(machine.Continue(5).End, Ending::LimitReached);
    }
  }
  ASSERT_TRUE(flushing);
  machine.TypeKey(0x2E, 'c');  // C
  ASSERT_EQ(machine.Continue().End, Ending::Returned);
  machine.ReleaseKey(ScanRightShift);
  machine.ReleaseKey(ScanLeftShift);
  machine.SetTimerPeriod(20000);
  LetTicksPass();
  EXPECT_EQ(File(), DefaultHeading);
  ExpectNoViolations();
}

struct KeyWait {
  const char* Name;
  uint16_t Ax;
  const char* Line;
};
void PrintTo(const KeyWait& c, std::ostream* out) { *out << c.Name; }

class FlushWhileWaiting : public ResidentLogger, public ::testing::WithParamInterface<KeyWait> {};

// The program waits inside DOS (InDOS is 1 all the while): the flush runs
// from the DOS idle interrupt that the waiting function issues.
TEST_P(FlushWhileWaiting, ForAKeyInsideDosTheFlushRunsFromDosIdle) {
  Install();
  LetTicksPass();
  Dos(0x3000);
  RegisterFrame wait{};
  wait.AX = GetParam().Ax;
  ASSERT_EQ(machine.Interrupt(0x21, wait, 2000000).End, Ending::LimitReached);
  EXPECT_EQ(machine.InDos(), 1);
  EXPECT_EQ(File(), DefaultHeading + VersionLine);
  machine.TypeKey(0x1E, 'a');
  ASSERT_EQ(machine.Continue().End, Ending::Returned);
  EXPECT_EQ(machine.Cpu().Regs().AL, 'a');
  LetTicksPass();
  EXPECT_EQ(File(), DefaultHeading + VersionLine + GetParam().Line);
  ExpectNoViolations();
}

INSTANTIATE_TEST_SUITE_P(Functions, FlushWhileWaiting,
                         ::testing::Values(KeyWait{"Echo01h", 0x0100, " $21 $01 Read, Echo Keyboard -> $61 (a)\r\n"},
                                           KeyWait{"NoEcho08h", 0x0800, " $21 $08 Read Kybrd w/o Echo -> $61 (a)\r\n"}),
                         [](const ::testing::TestParamInfo<KeyWait>& info) { return info.param.Name; });

TEST_F(Flush, LogFileDeletedWhileResidentIsCreatedAnewWithThePendingLines) {
  Install();
  LetTicksPass();
  Dos(0x3000);
  DosWithName(0x4100, "C:\\LOG.TXT");
  LetTicksPass();
  EXPECT_EQ(File(), VersionLine + " $21 $41 Delete File         C:\\LOG.TXT ->  Deleted\r\n");
  ExpectNoViolations();
}

TEST_F(Flush, LogFileRenamedWhileResidentIsCreatedAnewAndTheRenamedOneKeepsItsLines) {
  Install();
  LetTicksPass();
  Dos(0x3000);
  machine.WriteBlock(FarAdvance(machine.Scratch(), 0x100), std::string("C:\\OLD.TXT") + '\0');
  machine.WriteBlock(machine.Scratch(), std::string("C:\\LOG.TXT") + '\0');
  RegisterFrame rename{};
  rename.AX = 0x5600;
  rename.DS = rename.ES = machine.Scratch().Segment;
  rename.DX = machine.Scratch().Offset;
  rename.DI = static_cast<uint16_t>(machine.Scratch().Offset + 0x100);
  EXPECT_EQ(Dos(rename).Flags & CarryFlag, 0);
  LetTicksPass();
  EXPECT_EQ(File("C:\\OLD.TXT"), DefaultHeading);
  EXPECT_EQ(File(), VersionLine + " $21 $56 Rename File         C:\\LOG.TXT as C:\\OLD.TXT -> successful\r\n");
  ExpectNoViolations();
}

TEST_F(Flush, NameChangedThroughTheCommandEntryTakesThePendingLinesToTheNewFile) {
  Install();
  LetTicksPass();
  Dos(0x3000);
  TextCommand(8, "C:\\OTHER.TXT");
  TextCommand(7, "");
  EXPECT_EQ(ScratchText(), "C:\\OTHER.TXT");
  Dos(0x1900);
  LetTicksPass();
  EXPECT_EQ(File("C:\\OTHER.TXT"), VersionLine + DriveLine);
  EXPECT_EQ(File(), DefaultHeading);
  ExpectNoViolations();
}

// A flush in the middle of a program leaves DOS's extended error as the
// program's last failed call set it, even when the flush's own calls fail
// (here on a read-only log), from DOS 3.10 on; DOS 3.00 cannot have it put
// back.
struct ErrorKept {
  const char* Name;
  uint8_t Major;
  uint8_t Minor;
  bool Kept;
};

class FlushAfterAFailedCall : public ResidentLogger, public ::testing::WithParamInterface<ErrorKept> {
 protected:
  FlushAfterAFailedCall() : ResidentLogger(WithDos(GetParam().Major, GetParam().Minor)) {}
};

TEST_P(FlushAfterAFailedCall, LeavesTheProgramsExtendedError) {
  Install();
  LetTicksPass();
  const std::string heading = File();
  machine.WriteFile("C:\\LOG.TXT", heading, AttrReadOnly);
  Dos(0x3000);
  const RegisterFrame failed = DosWithName(0x3B00, "C:\\NODIR\\SUB");
  ASSERT_EQ(failed.Flags & CarryFlag, CarryFlag);
  ASSERT_EQ(failed.AX, 3);  // path not found
  LetTicksPass();
  ASSERT_EQ(NextFree(), 1);  // the flush ran
  ASSERT_EQ(File(), heading);  // and could not write
  const RegisterFrame error = Dos(0x5900);
  if (GetParam().Kept) {
    EXPECT_EQ(error.AX, 3);
    EXPECT_EQ(error.BH, 8);  // not found
    EXPECT_EQ(error.BL, 3);  // ask the user
    EXPECT_EQ(error.CH, 2);  // block device
  } else {
    EXPECT_EQ(error.AX, 5);  // the flush's access denied
  }
  EXPECT_EQ(machine.CurrentPsp(), machine.ForegroundPsp());
  ExpectNoViolations();
}

INSTANTIATE_TEST_SUITE_P(Versions, FlushAfterAFailedCall,
                         ::testing::Values(ErrorKept{"Dos300", 3, 0, false}, ErrorKept{"Dos310", 3, 10, true},
                                           ErrorKept{"Dos500", 5, 0, true}),
                         [](const ::testing::TestParamInfo<ErrorKept>& info) { return info.param.Name; });

// A foreground INT 24h handler that counts what reaches it.
class FailingFlush : public ResidentLogger {
 protected:
  void SetUp() override {
    machine.HookInterrupt(0x24, [this](Registers& r) {
      ++foregroundCriticalErrors;
      r.AL = 3;
      return HookAction::Return;
    });
    Install();
    LetTicksPass();
    ASSERT_EQ(File(), DefaultHeading);
    screen = machine.ScreenText();
  }
  void ExpectNothingShownAndNoCriticalError() {
    EXPECT_EQ(machine.ScreenText(), screen);
    EXPECT_EQ(foregroundCriticalErrors, 0u);
    EXPECT_TRUE(machine.CriticalErrors().empty());  // nor the DOS's own handler
    ExpectNoViolations();
  }

  unsigned foregroundCriticalErrors = 0;
  std::string screen;
};

// A notice that is lost in a flush that fails in its turn is told again, in
// the count of the next notice; the empty lines around it count for nothing.
TEST_F(FailingFlush, ALostNoticeCarriesItsCountIntoTheNextOne) {
  machine.SetDiskFull(true);
  Dos(0x3000);
  Dos(0x1900);
  LetTicksPass();  // 2 lines lost
  Dos(0x3000);     // after the notice of those
  LetTicksPass();  // lost with it
  machine.SetDiskFull(false);
  Dos(0x1900);
  LetTicksPass();
  EXPECT_EQ(File(), DefaultHeading + Notice("< log file write failed - missed 3 lines >") + DriveLine);
  ExpectNothingShownAndNoCriticalError();
}

// A lost notice counts the lines it told of: those of a folded run, and
// those a full buffer missed. Every call made while the disk was full is
// counted once.
TEST_F(FailingFlush, TheLinesALostNoticeToldOfAreCounted) {
  machine.SetDiskFull(true);
  for (int i = 0; i != 6; ++i) Dos(0x3000);  // 3 stored, 3 folded
  for (int i = 0; i != 150; ++i) Dos(i % 2 ? 0x3000 : 0x1900);  // the buffer fills
  LetTicksPass();  // the lines stored are lost
  Dos(0x3000);     // after the notices of the run and of the full buffer
  LetTicksPass();  // lost with them
  machine.SetDiskFull(false);
  Dos(0x1900);
  LetTicksPass();
  EXPECT_EQ(File(), DefaultHeading + Notice("< log file write failed - missed 157 lines >") + DriveLine);
  ExpectNothingShownAndNoCriticalError();
}

// The cleared log tells nothing of lines of the old one that were lost:
// only the new heading's three lines are missed when it cannot be written.
TEST_F(FailingFlush, AClearedLogCountsOnlyItsOwnLostLines) {
  machine.SetDiskFull(true);
  Dos(0x3000);
  LetTicksPass();  // 1 line lost
  Command(11);
  LetTicksPass();  // the new heading lost
  machine.SetDiskFull(false);
  Dos(0x3000);
  LetTicksPass();
  EXPECT_EQ(File(), Notice("< log file write failed - missed 3 lines >") + VersionLine);
  ExpectNothingShownAndNoCriticalError();
}

TEST_F(FailingFlush, OnAFullDiskTheLostLinesAreCountedInTheNextLine) {
  machine.SetDiskFull(true);
  Dos(0x3000);
  Dos(0x1900);
  LetTicksPass();
  EXPECT_EQ(File(), DefaultHeading);
  EXPECT_EQ(NextFree(), 1);
  machine.SetDiskFull(false);
  Dos(0x3000);
  LetTicksPass();
  machine.SetDiskFull(true);
  Dos(0x1900);
  LetTicksPass();
  machine.SetDiskFull(false);
  Dos(0x3000);
  LetTicksPass();
  EXPECT_EQ(File(), DefaultHeading + Notice("< log file write failed - missed 2 lines >") + VersionLine +
                        Notice("< log file write failed - missed 1 line >") + VersionLine);
  ExpectNothingShownAndNoCriticalError();
}

class DriveNotReady : public FailingFlush, public ::testing::WithParamInterface<unsigned> {};

// However many of the flush's accesses fail, the file keeps what it had.
TEST_P(DriveNotReady, DuringAFlushTheLostLinesAreCountedInTheNextLine) {
  Dos(0x3000);
  Dos(0x1900);
  machine.SetDriveNotReady(GetParam());
  LetTicksPass();
  machine.SetDriveNotReady(0);
  EXPECT_EQ(File(), DefaultHeading);
  Dos(0x3000);
  LetTicksPass();
  EXPECT_EQ(File(), DefaultHeading + Notice("< log file write failed - missed 2 lines >") + VersionLine);
  ExpectNothingShownAndNoCriticalError();
}

INSTANTIATE_TEST_SUITE_P(FailingAccesses, DriveNotReady, ::testing::Values(1u, 100u));

// Every CR is followed by an LF and every LF follows a CR, and the file ends
// with a line end.
bool EveryLineEndsInCrLf(const std::string& log) {
  for (size_t i = 0; i != log.size(); ++i) {
    if (log[i] == '\r' && (i + 1 == log.size() || log[i + 1] != '\n')) return false;
    if (log[i] == '\n' && (i == 0 || log[i - 1] != '\r')) return false;
  }
  return log.ends_with("\r\n");
}

struct DiskCut {
  const char* Name;
  size_t Room;         // bytes of the pending lines that reach the file
  const char* Ending;  // written first by the next flush
  unsigned Missed;
};
void PrintTo(const DiskCut& c, std::ostream* out) { *out << c.Name; }

class DiskFillsAt : public FailingFlush, public ::testing::WithParamInterface<DiskCut> {};

// A line whose text reached the file counts as written; the next write
// ends the line the full disk cut, so that the notice starts a line of its
// own.
TEST_P(DiskFillsAt, TheLinesNotWrittenAreCountedOnceAndTheCutLineIsEnded) {
  const DiskCut& c = GetParam();
  const std::string pending = VersionLine + DriveLine + VersionLine;
  machine.SetDiskRoom(static_cast<uint32_t>(c.Room));
  Dos(0x3000);
  Dos(0x1900);
  Dos(0x3000);
  LetTicksPass();
  ASSERT_EQ(File(), DefaultHeading + pending.substr(0, c.Room));
  unsigned opens = 0;  // of the log file, while the disk stays full
  machine.HookInterrupt(0x21, [&opens](Registers& r) {
    opens += r.AH == 0x3D;
    return HookAction::Chain;
  });
  LetTicksPass();
  EXPECT_EQ(opens, 0u) << "a line end alone waits for the next lines";
  machine.SetDiskFull(false);
  Dos(0x1900);
  LetTicksPass();
  const std::string missed = std::to_string(c.Missed) + (c.Missed == 1 ? " line" : " lines");
  EXPECT_EQ(File(), DefaultHeading + pending.substr(0, c.Room) + c.Ending +
                        Notice("< log file write failed - missed " + missed + " >") + DriveLine);
  EXPECT_EQ(CallsTold(File()), 4u);
  EXPECT_TRUE(EveryLineEndsInCrLf(File()));
  ExpectNothingShownAndNoCriticalError();
}

INSTANTIATE_TEST_SUITE_P(
    Places, DiskFillsAt,
    ::testing::Values(DiskCut{"AtALineStart", VersionLine.size(), "", 2},
                      DiskCut{"MidLine", VersionLine.size() + 10, "\r\n", 2},
                      DiskCut{"BeforeTheCr", VersionLine.size() + DriveLine.size() - 2, "\r\n", 1},
                      DiskCut{"BetweenCrAndLf", VersionLine.size() + DriveLine.size() - 1, "\n", 1}),
    [](const ::testing::TestParamInfo<DiskCut>& info) { return info.param.Name; });

class ManyLostLines : public FailingFlush, public ::testing::WithParamInterface<bool> {};

// More lines are lost than 16 bits count, on a full disk or with no tick to
// flush the buffer: every call is told of, a line or a count. The calls are
// made with the timer stopped, so that no flush runs among them; on the full
// disk, ticks pass after each batch that the buffer holds, and each flush
// they bring loses the batch.
TEST_P(ManyLostLines, AreCountedInFull) {
  const bool diskFull = GetParam();
  constexpr unsigned Calls = 70000;
  constexpr unsigned Batch = 50;  // calls whose lines fit in the buffer
  machine.SetDiskFull(diskFull);
  machine.SetTimerPeriod(0);
  for (unsigned i = 0; i != Calls / 2; ++i) {
    Dos(0x3000);
    Dos(0x1900);
    if (diskFull && (i + 1) % (Batch / 2) == 0) {
      machine.SetTimerPeriod(20000);
      LetTicksPass();
      ASSERT_EQ(NextFree(), 1) << "no flush after call " << 2 * (i + 1);
      machine.SetTimerPeriod(0);
    }
  }
  machine.SetDiskFull(false);
  machine.SetTimerPeriod(20000);
  LetTicksPass();  // the buffer emptied
  Dos(0x1900);     // after the notice
  LetTicksPass();
  const std::string log = File();
  EXPECT_EQ(CallsTold(log.substr(DefaultHeading.size())), Calls + 1);
  if (diskFull) {
    EXPECT_EQ(log, DefaultHeading + Notice("< log file write failed - missed 70000 lines >") + DriveLine);
  } else {
    EXPECT_NE(log.find("< buffer was full - missed "), std::string::npos);
  }
  EXPECT_TRUE(EveryLineEndsInCrLf(log));
  ExpectNothingShownAndNoCriticalError();
}

INSTANTIATE_TEST_SUITE_P(Losses, ManyLostLines, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "DiskFull" : "NoFlush"; });

// The session box that opens the lines appended to an existing file.
const std::string SessionBox = "\r\n\xDA" + std::string(31, '\xC4') +
                               "\xBF\r\n\xB3    New log session started    \xB3\r\n\xC0" + std::string(31, '\xC4') +
                               "\xD9\r\n\r\n";

struct ExistingFile {
  const char* Name;
  char Answer;
  const char* Kept;     // of the old contents
  bool SessionStarted;  // the heading starts with the session box
};
void PrintTo(const ExistingFile& c, std::ostream* out) { *out << c.Name; }

class ExistingLogFile : public ResidentLogger, public ::testing::WithParamInterface<ExistingFile> {};

TEST_P(ExistingLogFile, AnsweredAtInstallationGetsItsHeading) {
  const ExistingFile& c = GetParam();
  machine.WriteFile("C:\\LOG.TXT", "an old line\r\n");
  machine.TypeKey(0x1E, c.Answer);  // waiting for the question
  Install();
  LetTicksPass();
  Dos(0x3000);
  LetTicksPass();
  EXPECT_EQ(File(), c.Kept + (c.SessionStarted ? SessionBox : "") + DefaultHeading + VersionLine);
  // Clearing gives the title box alone.
  Command(11);
  LetTicksPass();
  EXPECT_EQ(File(), DefaultHeading);
  ExpectNoViolations();
}

INSTANTIATE_TEST_SUITE_P(Answers, ExistingLogFile,
                         ::testing::Values(ExistingFile{"Append", 'a', "an old line\r\n", true},
                                           ExistingFile{"Erase", 'e', "", false}),
                         [](const ::testing::TestParamInfo<ExistingFile>& info) { return info.param.Name; });

// How deep the logger and the flush go into their stacks, over a workload
// with every column, failed and read/write calls, notices and a failed
// flush.
TEST_F(Flush, LoggerAndFlushStacksKeepRoomToSpare) {
  Install();
  std::optional<StackArea> logger = machine.PaintStack("LoggerStack");
  for (uint8_t command : {2, 6, 21, 23, 31, 33}) Command(command, 1);
  // The flush runs on the stack it shares with the hotkeys and the command
  // entry: painted after the commands, it shows the flush's own use.
  std::optional<StackArea> flush = machine.PaintStack("HotkeyStack");
  ASSERT_TRUE(logger && flush);
  DosWithName(0x3C00, "C:\\NO\\DATA.TXT");  // fails: path not found
  ASSERT_EQ(DosWithName(0x3C00, "DATA.TXT").AX, 5);
  RegisterFrame io{};
  io.BX = 5;
  io.CX = 200;
  io.DS = machine.Scratch().Segment;
  io.DX = machine.Scratch().Offset;
  io.AX = 0x4000;
  Dos(io);
  io.AX = 0x4200;
  io.CX = 0;
  io.DX = 0;
  Dos(io);
  io.AX = 0x3F00;
  io.CX = 512;
  io.DX = machine.Scratch().Offset;
  Dos(io);
  DosWithName(0x4E00, "*.*", 0x37);
  Dos(0x4F00);
  DosWithName(0x4100, std::string(90, 'X'));
  for (int i = 0; i != 6; ++i) Dos(0x0200, 'z');
  machine.SetDiskFull(true);
  LetTicksPass();
  machine.SetDiskFull(false);
  Dos(0x2A00);
  machine.SetDriveNotReady(100);
  LetTicksPass();
  machine.SetDriveNotReady(0);
  Dos(0x2C00);
  LetTicksPass();
  const uint16_t loggerUse = machine.StackHighWater(*logger);
  const uint16_t flushUse = machine.StackHighWater(*flush);
  std::printf("LoggerStack: %u of %u bytes; the flush on HotkeyStack: %u of %u bytes\n", loggerUse, logger->Size, flushUse,
              flush->Size);
  RecordProperty("LoggerStackUse", loggerUse);
  RecordProperty("FlushStackUse", flushUse);
  EXPECT_GT(loggerUse, 0);
  EXPECT_GT(flushUse, 0);
  EXPECT_LT(loggerUse, logger->Size);
  EXPECT_LT(flushUse, flush->Size);
  ExpectNoViolations();
}

}  // namespace
}  // namespace testbed
