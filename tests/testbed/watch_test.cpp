// VUZ WATCH and UNWATCH: the lines of watched interrupts, callers that get
// exactly what they get without the watch, the refusals, the watches at
// unload, and no line for anything the resident copy does itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "capture/commands.h"
#include "expected_texts.h"
#include "guest_code.h"
#include "resident_logger.h"

namespace testbed {
namespace {

constexpr uint8_t Done = 0;
constexpr uint8_t BadArgument = 2;
constexpr uint8_t Refused = 3;

Options WithMouse(bool biosCalls = false) {
  Options options;
  options.Bios.MousePresent = true;
  options.Dos.BiosCalls = biosCalls;
  return options;
}

// The private services of the tests: an EMS driver at 67h and a program's
// own driver at 60h, both answering through IRET with CF and ZF.
void InstallDrivers(Testbed& machine, std::vector<Registers>& seen) {
  machine.HookInterrupt(0x67, [&seen](Registers& r) {
    seen.push_back(r);
    if (r.AH == 0x41) {  // page frame segment
      r.AH = 0;
      r.BX = 0xD000;
    } else {
      r.AX = 0x0040;  // version 4.0, whatever was asked
    }
    return HookAction::Return;
  });
  machine.HookInterrupt(0x60, [&seen](Registers& r) {
    seen.push_back(r);
    r.SI = 0x0606;
    r.DI = 0;
    r.DS = 0x0060;
    r.ES = 0x0061;
    r.Flags |= FlagCarry;
    if (r.AL == 3) {  // everything changes
      r.AX = 0xAAAA;
      r.BX = 0xBBBB;
      r.CX = 0xCCCC;
      r.DX = 0xDDDD;
      r.Flags |= FlagZero;
    }
    return HookAction::Return;
  });
}

class Watch : public ResidentLogger {
 public:
  explicit Watch(const Options& options = WithMouse()) : ResidentLogger(options) {}

  uint8_t Vuz(const std::string& arguments) { return RunVuz(machine, arguments, screen); }
  // A call with canaries in the registers, BX = 1111h, and the flags given.
  RegisterFrame Regs(uint16_t ax, uint16_t flags = 0) const {
    RegisterFrame regs = Sent(static_cast<uint8_t>(ax >> 8), static_cast<uint8_t>(ax), 0x1111);
    regs.Flags = flags;
    return regs;
  }
  // The settings screen's line of the watches.
  std::string Watching() {
    EXPECT_EQ(Vuz(""), Done);
    for (const std::string& line : expected::Lines(screen))
      if (line.starts_with("  Watching")) return line;
    return "(no line)";
  }
  RegisterFrame Int(uint8_t n, RegisterFrame regs) {
    EXPECT_EQ(machine.Interrupt(n, regs).End, Ending::Returned);
    return regs;
  }

  std::string screen;
};

struct WatchedCall {
  uint8_t IntNo;
  RegisterFrame Regs;
  const char* Line;
};

TEST_F(Watch, CallsAreLoggedWithWhatChangedAndReturnExactlyWhatTheyReturnWithoutTheWatch) {
  Testbed plain(WithMouse());
  std::vector<Registers> seen, seenPlain;
  InstallDrivers(machine, seen);
  InstallDrivers(plain, seenPlain);
  Install();
  ASSERT_EQ(Vuz("WATCH 33 67 2f 60"), Done);
  EXPECT_EQ(Watching(), "  Watching           WATCH 33 67 2F 60");
  Mark();
  const WatchedCall calls[] = {
      {0x33, Regs(0x0000), " $33 $00 Int $33 AX=$0000    BX=$1111 CX=$C1C1 DX=$D2D2 -> AX=$FFFF BX=$0002"},
      {0x33, Regs(0x0003), " $33 $00 Int $33 AX=$0003    BX=$1111 CX=$C1C1 DX=$D2D2 -> BX=$0000 CX=$0000 DX=$0000"},
      // Nobody answers: nothing changes; ZF as sent is set on return.
      {0x2F, Regs(0x1600, ZeroFlag), " $2F $16 Int $2F AX=$1600    BX=$1111 CX=$C1C1 DX=$D2D2 -> ZF"},
      {0x67, Regs(0x4100, CarryFlag), " $67 $41 Int $67 AX=$4100    BX=$1111 CX=$C1C1 DX=$D2D2 -> AX=$0000 BX=$D000 CF"},
      {0x67, Regs(0x4600), " $67 $46 Int $67 AX=$4600    BX=$1111 CX=$C1C1 DX=$D2D2 -> AX=$0040"},
      {0x60, Regs(0x0102), " $60 $01 Int $60 AX=$0102    BX=$1111 CX=$C1C1 DX=$D2D2 -> SI=$0606 DI=$0000 DS=$0060 ES=$0061 CF"},
      // Every register changed: the line is cut as every line is.
      {0x60, Regs(0x0103), " $60 $01 Int $60 AX=$0103    BX=$1111 CX=$C1C1 DX=$D2D2 -> AX=$AAAA BX=$BBBB CX=$CCCC DX=$DDDD SI=$"},
  };
  std::vector<std::string> lines;
  for (const WatchedCall& c : calls) {
    SCOPED_TRACE(c.Line);
    const size_t handled = seen.size();
    RegisterFrame got = c.Regs, expected = c.Regs;
    const RunResult run = machine.Interrupt(c.IntNo, got);
    const RunResult runPlain = plain.Interrupt(c.IntNo, expected);
    ASSERT_EQ(run.End, Ending::Returned);
    EXPECT_EQ(got.AX, expected.AX);
    EXPECT_EQ(got.BX, expected.BX);
    ExpectSameCxToEs(got, expected);
    EXPECT_EQ(got.BP, expected.BP);
    EXPECT_EQ(got.Flags & 0x0FFF, expected.Flags & 0x0FFF);
    EXPECT_EQ(run.Regs.SP, runPlain.Regs.SP);
    if (c.IntNo == 0x67 || c.IntNo == 0x60) {  // the driver saw the call as it was made
      ASSERT_EQ(seen.size(), handled + 1);
      const Registers& at = seen.back();
      const Registers& atPlain = seenPlain.back();
      EXPECT_EQ(at.AX, atPlain.AX);
      EXPECT_EQ(at.BX, atPlain.BX);
      ExpectSameCxToEs(at, atPlain);
      EXPECT_EQ(at.Flags, atPlain.Flags);
      EXPECT_EQ(machine.ReadWord(MakeFarPtr(at.SS, static_cast<uint16_t>(at.SP + 4))),
                plain.ReadWord(MakeFarPtr(atPlain.SS, static_cast<uint16_t>(atPlain.SP + 4))));  // the flags INT pushed
    }
    lines.push_back(c.Line);
  }
  EXPECT_EQ(Added(), lines);
  ExpectNoViolations();
}

// A program that calls INT 60h, whose driver ends it there: the watched
// call never comes back. Logging goes on after each end, and the terminate
// addresses are the program's own again.
TEST_F(Watch, AProgramEndedInsideAWatchedCallLeavesLoggingOn) {
  const FarPtr driver = FarAdvance(machine.Scratch(), 0x0400);
  machine.WriteBlock(driver, GuestCode().Iret().Text());
  machine.SetVector(0x60, driver);
  Install();
  ASSERT_EQ(Vuz("WATCH 60 33"), Done);
  const std::filesystem::path host = machine.DriveCFolder() / "HOST";
  std::filesystem::create_directory(host);
  std::ofstream(host / "ENDS.COM", std::ios::binary) << GuestCode().Int(0x60).MovAx(0x4C00).Int(0x21).Text();
  const FarPtr ownTerminate = MakeFarPtr(machine.ForegroundPsp(), 0x0A);  // the PSP's terminate address
  const uint32_t own = machine.ReadDword(ownTerminate);
  const FarPtr terminate = machine.Vector(0x22);
  const struct {
    const char* Name;
    std::string Driver;
    Ending End;
    EndType Type;
  } ends[] = {
      {"4Ch", GuestCode().MovAx(0x4C05).Int(0x21).Text(), Ending::Exited, EndType::Normal},
      {"31h", GuestCode().MovAx(0x3105).MovDx(0x0010).Int(0x21).Text(), Ending::Resident, EndType::Resident},
      {"Ctrl-C in 08h", GuestCode().MovAx(0x0800).Int(0x21).Iret().Text(), Ending::Exited, EndType::ControlC},
  };
  for (const auto& end : ends) {
    SCOPED_TRACE(end.Name);
    machine.WriteBlock(driver, end.Driver);
    if (end.Type == EndType::ControlC) {
      machine.PressKey(ScanCtrl);
      machine.TypeKey(0x2E, 0x03);
      machine.ReleaseKey(ScanCtrl);
    }
    Mark();
    const RunResult run = machine.Run((host / "ENDS.COM").string());
    ASSERT_EQ(run.End, end.End) << run.FaultText;
    EXPECT_EQ(run.Type, end.Type);
    EXPECT_TRUE(SameFarPtr(machine.Vector(0x22), terminate));
    Int(0x33, Regs(0x0003));
    LoggedCall();
    EXPECT_EQ(Added(), (std::vector<std::string>{
                           " $33 $00 Int $33 AX=$0003    BX=$1111 CX=$C1C1 DX=$D2D2 -> BX=$0000 CX=$0000 DX=$0000",
                           VersionLine.substr(0, VersionLine.size() - 2)}));
    EXPECT_EQ(machine.ReadDword(ownTerminate), own);
  }
  ExpectNoViolations();
}

TEST_F(Watch, RefusedInterruptsAndANinthWatchChangeNothing) {
  Install();
  const std::vector<uint32_t> installed = Vectors();
  ASSERT_EQ(Vuz("WATCH 33 2F 10 13"), Done);
  const std::string hardware = ": a hardware interrupt, not a service; VUZ-TSR cannot watch it\r\n";
  const std::string handler = ": a handler that DOS or the BIOS calls, not a service; VUZ-TSR cannot watch it\r\n";
  const std::string noReturn = ": it ends the program and does not come back; VUZ-TSR cannot watch it\r\n";
  const std::string logged = ": VUZ-TSR logs this interrupt already\r\n";
  const struct {
    const char* Arguments;
    std::string Message;
  } refused[] = {
      {"WATCH 10 08", "WATCH 08" + hardware},
      {"WATCH 0F", "WATCH 0F" + hardware},
      {"WATCH 70", "WATCH 70" + hardware},
      {"WATCH 77", "WATCH 77" + hardware},
      {"WATCH 1B", "WATCH 1B" + handler},
      {"WATCH 1C", "WATCH 1C" + handler},
      {"WATCH 24", "WATCH 24" + handler},
      {"WATCH 20", "WATCH 20" + noReturn},
      {"WATCH 27", "WATCH 27" + noReturn},
      {"WATCH 21", "WATCH 21" + logged},
      {"WATCH 11", "WATCH 11" + logged},
      {"WATCH 26", "WATCH 26" + logged},
      {"WATCH 28", "WATCH 28: DOS idle, where VUZ-TSR writes its log; VUZ-TSR cannot watch it\r\n"},
      {"WATCH 66", "WATCH 66: no handler is installed for this interrupt; nothing to watch\r\n"},
      // Four watched and five more asked for (33 again is no new one).
      {"WATCH 14 15 33 16 17 1A", "WATCH 1A: VUZ-TSR watches at most 8 interrupts; UNWATCH one first\r\n"},
      {"WATCH", "WATCH: give interrupt numbers in hex after it, such as 33 or 2F\r\n"},
      {"WATCH ON", "WATCH ON: give interrupt numbers in hex after it, such as 33 or 2F\r\n"},
      {"UNWATCH 67", "UNWATCH 67: VUZ-TSR does not watch this interrupt\r\n"},
  };
  const std::vector<uint32_t> vectors = Vectors();
  for (const auto& c : refused) {
    EXPECT_EQ(Vuz(c.Arguments), BadArgument) << c.Arguments;
    EXPECT_EQ(screen, c.Message + expected::NothingChanged);
    EXPECT_EQ(Vectors(), vectors) << c.Arguments;
  }
  EXPECT_EQ(Watching(), "  Watching           WATCH 33 2F 10 13");
  // Numbers end where a keyword starts.
  ASSERT_EQ(Vuz("WATCH 14 15 16 TIME ON"), Done);
  EXPECT_EQ(Setting(VUZ_SETTING(ShowTime)), 1);
  EXPECT_EQ(Watching(), "  Watching           WATCH 33 2F 10 13 14 15 16");
  EXPECT_EQ(Vuz("UNWATCH ALL"), Done);
  EXPECT_EQ(Watching(), "  Watching           WATCH none");
  EXPECT_EQ(Vectors(), installed);
}

// The command entry refuses what VUZ.COM would not ask for: it may be
// called by any program.
TEST_F(Watch, CommandsAnswerInAL) {
  Install();
  const std::vector<uint32_t> installed = Vectors();
  const struct {
    uint8_t Ah, Al, Answer;
  } commands[] = {
      {::Command::Watch, 0x08, 1}, {::Command::Watch, 0x21, 1}, {::Command::Watch, 0x66, 1},  // nil vector
      {::Command::Unwatch, 0x33, 1},
  };
  for (const auto& c : commands) EXPECT_EQ(Command(c.Ah, c.Al).AL, c.Answer) << int(c.Ah) << " " << int(c.Al);
  EXPECT_EQ(Vectors(), installed);
  for (uint8_t n : {0x33, 0x33, 0x2F, 0x10, 0x13, 0x14, 0x15, 0x16, 0x17}) EXPECT_EQ(Command(::Command::Watch, n).AL, 0);
  EXPECT_EQ(Command(::Command::Watch, 0x1A).AL, 2);  // a ninth
  const RegisterFrame last = Command(::Command::ReadWatch, 7);
  EXPECT_EQ(last.AL, 1);
  EXPECT_EQ(last.BL, 0x17);
}

TEST_F(Watch, UnwatchIsRefusedUnderALaterHookAndGrantedWhenItStepsAside) {
  Install();
  const std::vector<uint32_t> installed = Vectors();
  ASSERT_EQ(Vuz("WATCH 33 2F"), Done);
  const FarPtr watch = machine.Vector(0x33);
  machine.HookInterrupt(0x33, [](Registers&) { return HookAction::Chain; });
  Mark();
  EXPECT_EQ(Vuz("UNWATCH 33"), Refused);
  EXPECT_EQ(screen,
            "Unable to unwatch INT 33h: a program started after VUZ-TSR has taken it over. VUZ-TSR still watches it.\r\n");
  EXPECT_EQ(Vuz("UNWATCH ALL"), Refused);  // 2Fh goes, 33h stays
  EXPECT_EQ(Watching(), "  Watching           WATCH 33");
  Int(0x33, Regs(0x0003));
  EXPECT_EQ(Added(), std::vector<std::string>{
                         " $33 $00 Int $33 AX=$0003    BX=$1111 CX=$C1C1 DX=$D2D2 -> BX=$0000 CX=$0000 DX=$0000"});
  machine.SetVector(0x33, watch);  // the later program steps aside
  EXPECT_EQ(Vuz("UNWATCH 33"), Done);
  EXPECT_EQ(Vectors(), installed);
  Int(0x33, Regs(0x0003));
  EXPECT_EQ(Added(), std::vector<std::string>{});
}

TEST_F(Watch, UnloadPutsTheWatchedVectorsBackAndIsRefusedUnderALaterHook) {
  Install();
  ASSERT_EQ(Vuz("WATCH 33 16 13"), Done);
  const FarPtr watch = machine.Vector(0x13);
  machine.HookInterrupt(0x13, [](Registers&) { return HookAction::Chain; });
  EXPECT_EQ(Vuz("UNLOAD"), Refused);
  EXPECT_EQ(screen, expected::UnloadRefused);
  machine.SetVector(0x13, watch);
  EXPECT_EQ(Vuz("UNLOAD"), Done);
  ExpectRemoved();
}

// Watching the disk, the clock and the mouse while the copy writes its log
// (with the time column: a clock read for every line) and hides the mouse
// around the flush: none of that is logged; the program's own calls are.
class WatchOwnWork : public Watch {
 public:
  WatchOwnWork() : Watch(WithMouse(true)) {}
};

TEST_F(WatchOwnWork, NoLineForTheFlushesDiskCallsItsClockReadsOrItsMouseCalls) {
  unsigned sectorsWritten = 0, clockReads = 0;  // below the copy: what DOS asked of the BIOS
  machine.HookInterrupt(0x13, [&](Registers& r) {
    sectorsWritten += r.AH == 0x03;
    return HookAction::Chain;
  });
  machine.HookInterrupt(0x1A, [&](Registers& r) {
    clockReads += r.AH == 0x00;
    return HookAction::Chain;
  });
  Install();
  ASSERT_EQ(Vuz("WATCH 13 1A 33 TIME ON"), Done);
  Mark();
  sectorsWritten = clockReads = 0;
  const uint16_t hidesBefore = machine.MouseHideCalls();
  for (int i = 0; i != 3; ++i) {
    LoggedCall();
    LetTicksPass();
  }
  EXPECT_GT(machine.MouseHideCalls(), hidesBefore);  // the flush ran, with the mouse hidden
  EXPECT_GE(sectorsWritten, 3u);                     // and wrote through INT 13h
  EXPECT_GE(clockReads, 3u);                         // a time for every line
  RegisterFrame disk = Regs(0x0000);
  disk.DX = 0x0080;
  Int(0x13, disk);  // the program's own: logged
  const std::vector<std::string> lines = Added();
  ASSERT_EQ(lines.size(), 4u) << ::testing::PrintToString(lines);
  for (int i = 0; i != 3; ++i) EXPECT_TRUE(lines[i].starts_with(" $21 $30 Get DOS Version")) << lines[i];
  EXPECT_TRUE(lines[3].starts_with(" $13 $00 Int $13 AX=$0000    BX=$1111 CX=$C1C1 DX=$0080 -> ")) << lines[3];
  ExpectNoViolations();
}

// From inside DOS: the clock read of a 2Ch that is not logged, with InDOS
// raised, gets its line, whose time column is made without DOS.
TEST_F(WatchOwnWork, ACallFromInsideDosIsLoggedWithoutCallingDos) {
  Install();
  ASSERT_EQ(Vuz("WATCH 1A -2C TIME ON"), Done);
  Mark();
  Dos(0x2C00);
  const std::vector<std::string> lines = Added();
  ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
  EXPECT_TRUE(lines[0].starts_with(" $1A $00 Int $1A AX=$0000    BX=$0000 CX=$0000 DX=$")) << lines[0];
  ExpectNoViolations();
}

// From a hardware interrupt handler: the BIOS's keyboard interrupt offers
// each scan code to INT 15h function 4Fh.
TEST_F(Watch, ACallFromAHardwareInterruptHandlerIsLogged) {
  Install();
  ASSERT_EQ(Vuz("WATCH 15"), Done);
  Mark();
  machine.TypeKey(0x1E, 'a');
  EXPECT_EQ(Added(), (std::vector<std::string>{" $15 $4F Int $15 AX=$4F1E    BX=$0000 CX=$0000 DX=$0000 -> CF",
                                               " $15 $4F Int $15 AX=$4F9E    BX=$0000 CX=$0000 DX=$0000 -> CF"}));
}

TEST_F(Watch, AProgramPollingTheKeyboardGivesFoldedLines) {
  Install();
  ASSERT_EQ(Vuz("WATCH 16"), Done);
  Mark();
  for (int i = 0; i != 20; ++i) Int(0x16, Regs(0x0100));
  LoggedCall();  // ends the run
  const std::string poll = " $16 $01 Int $16 AX=$0100    BX=$1111 CX=$C1C1 DX=$D2D2 -> ZF";
  EXPECT_EQ(Added(), (std::vector<std::string>{poll, poll, poll, "", std::string(20, ' ') + "< call repeated 17 more times >",
                                               "", VersionLine.substr(0, VersionLine.size() - 2)}));
}

}  // namespace
}  // namespace testbed
