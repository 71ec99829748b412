// Unloading the resident VUZ-TSR.COM, each way its users have: the
// installer's /U, VUZ.COM UNLOAD, the command entry's command 12 and the U
// hotkey. Refused while another program has hooked INT 21h on top of the
// copy, done once it has stepped aside; the lines still in the buffer reach
// the log file before the copy leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "resident_logger.h"
#include "testbed/hex.h"

namespace testbed {
namespace {

// A program's exit code and what it showed.
std::string Ran(ResidentLogger& t, const char* comFile, const char* arguments) {
  t.machine.ClearScreen();
  const RunResult run = t.machine.Run(comFile, arguments);
  EXPECT_EQ(run.End, Ending::Exited) << run.FaultText;
  return "exit code " + std::to_string(run.ExitCode) + ": " + t.machine.ScreenText();
}

// What VUZ-TSR /U and VUZ UNLOAD say when the copy is gone and the log file
// missed `missed` lines.
std::string Report(unsigned missed) {
  return expected::Unloaded + (missed == 0 ? "" : std::to_string(missed) + " lines could not be written to the log file.\r\n");
}

// Command 12 with canaries in every register: all but AL and DX:BX (the
// lines the log file missed) come back as sent, and the flags the caller
// pushed.
std::string Command12(ResidentLogger& t) {
  const RegisterFrame sent = t.Sent(12, 0x77);
  RegisterFrame got = sent;
  t.Call(got);
  EXPECT_EQ(got.AH, sent.AH);
  RegisterFrame others = got;
  others.DX = sent.DX;  // told below
  ExpectSameCxToEs(others, sent);
  EXPECT_EQ(got.Flags & 0x0FFF, (sent.Flags & 0x00FF) | InterruptFlag | 0x0002);
  return "AL=" + Hex(got.AL, 2) + " DX:BX=" + Hex(got.DX, 4) + Hex(got.BX, 4);
}

// The U hotkey, typed while a program waits for a key: the popup runs from
// there. The U is not the program's: the next key typed is the one its wait
// gives it.
std::string UHotkey(ResidentLogger& t) {
  t.machine.ClearScreen();
  TypeWithBothShifts(t.machine, ScanU);
  RegisterFrame wait{};
  EXPECT_EQ(t.machine.Interrupt(0x16, wait, 3000000).End, Ending::LimitReached);
  constexpr uint8_t ScanD = 0x20;
  t.machine.TypeKey(ScanD, 'd');
  EXPECT_EQ(t.machine.Continue(2000000).End, Ending::Returned);
  EXPECT_EQ(t.machine.Cpu().Regs().AX, ScanD << 8 | 'd');
  return t.machine.ScreenText();
}

struct UnloadWay {
  const char* Name;
  std::string (*Unload)(ResidentLogger& t);  // one try; what its user is told
  const char* OwnLines;                      // logged of the unloading program's own calls
  const char* Refused;                       // told while a program hooked INT 21h on top
  std::string (*Done)(unsigned missed);      // told when the copy is gone
};
void PrintTo(const UnloadWay& c, std::ostream* out) { *out << c.Name; }

const std::string InstallerRefused = "exit code 0: " + expected::Banner + "Unable to unload VUZ\r\n";
const std::string VuzRefused = "exit code 3: " + expected::UnloadRefused;

const UnloadWay UnloadWays[] = {
    {"InstallerSwitch", [](ResidentLogger& t) { return Ran(t, VUZ_TSR_COM, "/U"); },
     " $21 $5D Get CritErr Flg Adr \r\n", InstallerRefused.c_str(),
     [](unsigned missed) { return "exit code 0: " + expected::Banner + Report(missed); }},
    {"VuzUnload", [](ResidentLogger& t) { return Ran(t, VUZ_COM, "/unload"); }, "", VuzRefused.c_str(),
     [](unsigned missed) { return "exit code 0: " + Report(missed); }},
    {"Command12", Command12, "", "AL=00 DX:BX=D2D2B0B0",  // DX:BX as sent
     [](unsigned missed) { return "AL=01 DX:BX=" + Hex(missed, 8); }},
    {"Hotkey", UHotkey, "", "", [](unsigned) { return std::string(); }},
};

class Unload : public ResidentLogger, public ::testing::WithParamInterface<UnloadWay> {
 protected:
  void SetUp() override {
    Install();
    LetTicksPass();
    ASSERT_EQ(File(), DefaultHeading);
  }
  // Lines logged with no tick to flush them, then the unload; what it told.
  std::string LinesThenUnload() {
    machine.SetTimerPeriod(0);
    for (int i = 0; i != 20; ++i) {
      Dos(0x3000);
      Dos(0x1900);
    }
    EXPECT_GT(NextFree(), 1);  // all pending
    const std::string told = GetParam().Unload(*this);
    EXPECT_TRUE(IsNil(FindEntry()));
    return told;
  }
  size_t OwnLineCount() const {
    const std::string own = GetParam().OwnLines;
    return static_cast<size_t>(std::count(own.begin(), own.end(), '\n'));
  }

  std::string lines = [] {
    std::string lines;
    for (int i = 0; i != 20; ++i) lines += VersionLine + DriveLine;
    return lines;
  }();
};

// While another program has hooked INT 21h on top of the copy, the unload is
// refused and changes nothing: the vectors, the memory, the settings and the
// lines waiting for the file stay, and the copy goes on logging. Once that
// program has put the vector back, the same way removes the copy.
TEST_P(Unload, IsRefusedWhileAProgramHookedDosOnTopAndDoneOnceItStepsAside) {
  const FarPtr logger = HookDosOnTop();
  machine.SetTimerPeriod(0);
  LoggedCall();
  const uint16_t pending = NextFree();
  const std::vector<uint32_t> vectors = Vectors();
  const uint16_t free = LargestFreeBlock();
  const size_t sounds = Sounds();
  EXPECT_EQ(GetParam().Unload(*this), GetParam().Refused);
  EXPECT_EQ(File(), DefaultHeading);  // no flush
  EXPECT_EQ(NextFree(), pending + std::string(GetParam().OwnLines).size());
  EXPECT_EQ(Vectors(), vectors);
  EXPECT_EQ(LargestFreeBlock(), free);
  EXPECT_EQ(Sounds(), sounds);
  EXPECT_EQ(machine.CurrentPsp(), machine.ForegroundPsp());
  EXPECT_EQ(Setting(VUZ_SETTING(LoggingOn)), 1);
  EXPECT_EQ(Command(9).BX, 3);  // the entry still answers
  machine.SetTimerPeriod(20000);
  LoggedCall();
  EXPECT_EQ(Log(), DefaultHeading + VersionLine + GetParam().OwnLines + VersionLine);
  EXPECT_GT(callsOnTop, 0u);  // the calls went through the program on top

  machine.SetVector(0x21, logger);
  EXPECT_EQ(GetParam().Unload(*this), GetParam().Done(0));
  ExpectRemoved();
  ExpectNoViolations();
}

// However the copy is unloaded, the lines still in its buffer reach the log
// file before it leaves.
TEST_P(Unload, WritesThePendingLinesBeforeTheCopyLeaves) {
  EXPECT_EQ(LinesThenUnload(), GetParam().Done(0));
  EXPECT_EQ(File(), DefaultHeading + lines + GetParam().OwnLines);
  ExpectNoViolations();
}

// The disk fills in the middle of the second line: the unload goes on, and
// says how many lines the log file missed.
TEST_P(Unload, OnAFullDiskGoesOnAndTellsTheLinesNotWritten) {
  machine.SetDiskRoom(static_cast<uint32_t>(VersionLine.size() + 5));
  EXPECT_EQ(LinesThenUnload(), GetParam().Done(static_cast<unsigned>(39 + OwnLineCount())));
  EXPECT_EQ(File(), DefaultHeading + lines.substr(0, VersionLine.size() + 5));
  ExpectNoViolations();
}

// What no later line will tell goes into the file as well: the run of alike
// lines still being folded, or the lines a full buffer lost.
TEST_P(Unload, WritesTheNoticesNotYetTold) {
  machine.SetTimerPeriod(0);
  for (int i = 0; i != 6; ++i) Dos(0x3000);  // 3 kept, 3 folded
  GetParam().Unload(*this);
  EXPECT_EQ(File(), DefaultHeading + VersionLine + VersionLine + VersionLine +
                        Notice("< call repeated 3 more times >") + GetParam().OwnLines);

  machine.SetTimerPeriod(20000);
  Install("C:\\TWO.TXT");
  LetTicksPass();
  machine.SetTimerPeriod(0);
  constexpr unsigned Calls = 150;  // more than the buffer holds
  for (unsigned i = 0; i != Calls / 2; ++i) {
    Dos(0x3000);
    Dos(0x1900);
  }
  GetParam().Unload(*this);
  const std::string log = File("C:\\TWO.TXT");
  EXPECT_NE(log.find("< buffer was full - missed "), std::string::npos) << log;
  EXPECT_EQ(CallsTold(log), Calls + OwnLineCount());
  ExpectNoViolations();
}

INSTANTIATE_TEST_SUITE_P(Ways, Unload, ::testing::ValuesIn(UnloadWays),
                         [](const ::testing::TestParamInfo<UnloadWay>& info) { return info.param.Name; });

// A copy that moved into upper memory at installation.
class UnloadFromUpperMemory : public ResidentLogger, public ::testing::WithParamInterface<UnloadWay> {
 protected:
  UnloadFromUpperMemory() : ResidentLogger(WithUpperMemory(0x1000)) {}
  uint16_t UpperFree() { return machine.Dos().Memory().LargestFreeUpperBlock(); }
};

// Each way writes the pending lines, then gives back the upper memory block
// with the PSP's block and the environment.
TEST_P(UnloadFromUpperMemory, GivesBackTheUpperBlockToo) {
  const uint16_t upperFree = UpperFree();
  Install();
  LetTicksPass();
  ASSERT_NE(tsr.Segment, tsr.Psp);
  ASSERT_LT(UpperFree(), upperFree);
  machine.SetTimerPeriod(0);
  LoggedCall();
  EXPECT_EQ(GetParam().Unload(*this), GetParam().Done(0));
  EXPECT_EQ(File(), DefaultHeading + VersionLine + GetParam().OwnLines);
  ExpectRemoved();
  EXPECT_EQ(UpperFree(), upperFree);
  ExpectNoViolations();
}

INSTANTIATE_TEST_SUITE_P(Ways, UnloadFromUpperMemory, ::testing::ValuesIn(UnloadWays),
                         [](const ::testing::TestParamInfo<UnloadWay>& info) { return info.param.Name; });

}  // namespace
}  // namespace testbed
