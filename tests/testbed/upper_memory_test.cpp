// VUZ-TSR.COM in upper memory: on a DOS that links upper memory into its
// chain, the installer moves the resident part into an upper memory block
// and keeps only the PSP in conventional memory; the copy works from there
// with the memory it left overwritten, and unloading gives both blocks
// back. Where DOS has no such block, it stays where DOS loaded it.
#include <gtest/gtest.h>

#include <string>

#include "resident_logger.h"

namespace testbed {
namespace {

constexpr uint16_t UpperParagraphs = 0x1000;  // 64 KiB, as DOSBox has 63
constexpr uint16_t ConventionalTop = 0xA000;

// The strategy (5800h) and the upper memory link (5802h) as a program sees them.
struct Allocation {
  uint16_t Strategy;
  uint8_t Linked;
  bool operator==(const Allocation&) const = default;
};

Allocation AllocationState(Testbed& machine) {
  RegisterFrame strategy = DosRegs(0x5800);
  return Allocation{CallDos(machine, strategy).AX, CallDos(machine, DosRegs(0x5802)).AL};
}

class UpperMemory : public ResidentLogger {
 protected:
  explicit UpperMemory(const Options& options = WithUpperMemory(UpperParagraphs)) : ResidentLogger(options) {}

  uint16_t UpperFree() { return machine.Dos().Memory().LargestFreeUpperBlock(); }
  uint16_t KeptLow() { return machine.Dos().Memory().SizeOf(tsr.Psp); }

  // Fills the conventional memory the copy gave back, as the next program
  // loaded there would: nothing of the copy may be used from there.
  void OverwriteWhatWasLeft() {
    const uint16_t freed = static_cast<uint16_t>(tsr.Psp + KeptLow() + 1);  // past the free block's header
    const uint16_t size = machine.Dos().Memory().SizeOf(freed);
    for (uint32_t at = 0; at < size * 16u; at += 0x8000)
      machine.WriteBlock(MakeFarPtr(static_cast<uint16_t>(freed + at / 16), 0),
                         std::string(std::min<uint32_t>(0x8000, size * 16u - at), '\xCC'));
  }

  std::string Vuz(const std::string& arguments) {
    machine.ClearScreen();
    const RunResult run = machine.Run(VUZ_COM, arguments);
    EXPECT_EQ(run.End, Ending::Exited) << run.FaultText;
    return machine.ScreenText();
  }
};

// The user's own strategy and link state are kept through the installation;
// the copy keeps its PSP low and runs from the upper memory block: it logs,
// flushes, answers its hotkeys, the configuration program and the module
// chain with the conventional memory it left overwritten. The older module
// in the chain links to it there. /U gives back both blocks and every vector.
TEST_F(UpperMemory, TheCopyRunsFromAnUpperBlockAndOnlyItsPspStaysLow) {
  ASSERT_EQ(machine.Run(MANAGER_COM).End, Ending::Resident);  // an older module
  const Program older = machine.LastProgram();
  RegisterFrame strategy = DosRegs(0x5801, FarPtr{0, 0}, 0x0001);  // best fit
  CallDos(machine, strategy);
  const Allocation allocation = AllocationState(machine);
  const uint16_t upperFree = UpperFree();
  Install();

  EXPECT_GE(tsr.Segment, ConventionalTop);
  EXPECT_EQ(machine.Dos().Memory().UpperBlockOwnedBy(tsr.Psp), tsr.Segment);
  EXPECT_EQ(KeptLow(), 16);  // the PSP
  EXPECT_LE(freeBefore - LargestFreeBlock(), 1024 / 16);
  EXPECT_EQ(AllocationState(machine), allocation);
  EXPECT_EQ(machine.Vector(0x21).Segment, tsr.Segment);
  const FarPtr olderPrev = FarAdvance(*older.Symbol("OwnModule"), MODULE_PREV);
  EXPECT_TRUE(SameFarPtr(machine.Cpu().ReadFarPtr(olderPrev.Segment, olderPrev.Offset), At("OwnModule")));
  OverwriteWhatWasLeft();

  LetTicksPass();
  LoggedCall();
  Hotkey(ScanL);  // off
  Dos(0x1900);
  Hotkey(ScanL);  // on
  LoggedCall();
  RegisterFrame read = DosRegs(0x0002, FarAdvance(machine.Scratch(), 0x400), 0, 1);  // INT 25h: the busy wrapper too
  read.BX = read.DX;
  read.DX = 0;
  EXPECT_EQ(machine.Interrupt(0x25, read).End, Ending::Returned);
  EXPECT_EQ(read.Flags & CarryFlag, 0);
  EXPECT_EQ(Log(), DefaultHeading + VersionLine + VersionLine +
                       " $25 $00 Absolute Read       Disk 2, 1 sectors, Sector $0000\r\n");
  EXPECT_NE(Vuz("").find("  Resident part      " + expected::ResidentPart("upper memory", tsr.Segment) + "\r\n"),
            std::string::npos)
      << machine.ScreenText();
  Vuz("REPEAT 5");
  EXPECT_EQ(Setting(VUZ_SETTING(RepeatLimit)), 5);

  machine.ClearScreen();
  EXPECT_EQ(machine.Run(VUZ_TSR_COM, "/U").End, Ending::Exited);
  EXPECT_EQ(machine.ScreenText(), expected::Banner + expected::Unloaded);
  ExpectRemoved();
  EXPECT_EQ(UpperFree(), upperFree);
  EXPECT_EQ(machine.Dos().Memory().UpperBlockOwnedBy(tsr.Psp), 0);
  EXPECT_EQ(AllocationState(machine), allocation);
  ExpectNoViolations();
}

// Options for a machine whose XMS driver hands out one upper memory block
// of `paragraphs`, on a DOS without upper memory of its own.
Options WithXms(uint16_t paragraphs, uint8_t major) {
  Options options = WithDos(major, 0);
  options.Dos.XmsUpperParagraphs = paragraphs;
  return options;
}

class XmsUpperMemory : public UpperMemory, public ::testing::WithParamInterface<uint8_t> {
 protected:
  XmsUpperMemory() : UpperMemory(WithXms(UpperParagraphs, GetParam())) {}
};

// Where DOS has no upper memory (before DOS 5, or without it linked) an XMS
// driver's block serves the same way, and /U gives it back to the driver.
TEST_P(XmsUpperMemory, TheCopyRunsFromTheDriversBlockAndGivesItBack) {
  Install();
  EXPECT_EQ(tsr.Segment, XmsUpperSegment);
  EXPECT_TRUE(machine.Dos().Xms().BlockGranted());
  EXPECT_EQ(KeptLow(), 16);
  OverwriteWhatWasLeft();
  LetTicksPass();
  Dos(0x1900);
  EXPECT_EQ(Log(), DefaultHeading + DriveLine);
  machine.ClearScreen();
  EXPECT_EQ(machine.Run(VUZ_TSR_COM, "/U").End, Ending::Exited);
  EXPECT_EQ(machine.ScreenText(), expected::Banner + expected::Unloaded);
  ExpectRemoved();
  EXPECT_FALSE(machine.Dos().Xms().BlockGranted());
  ExpectNoViolations();
}

INSTANTIATE_TEST_SUITE_P(Doses, XmsUpperMemory, ::testing::Values(3, 5),
                         [](const ::testing::TestParamInfo<uint8_t>& info) { return "Dos" + std::to_string(info.param); });

// DOSes without an upper memory block for the copy: it stays whole where
// DOS loaded it, as without upper memory, and leaves any upper memory free.
struct LowCase {
  const char* Name;
  Options Machine;
};
void PrintTo(const LowCase& c, std::ostream* out) { *out << c.Name; }

class StaysLow : public UpperMemory, public ::testing::WithParamInterface<LowCase> {
 protected:
  StaysLow() : UpperMemory(GetParam().Machine) {}
};

TEST_P(StaysLow, TheCopyStaysWholeInConventionalMemory) {
  const uint16_t upperFree = UpperFree();
  const Allocation allocation = AllocationState(machine);
  Install();
  EXPECT_EQ(tsr.Segment, tsr.Psp);
  EXPECT_EQ(KeptLow() * 16u, tsr.Symbols.Find("_resident_end")->Value);
  EXPECT_EQ(UpperFree(), upperFree);
  EXPECT_EQ(AllocationState(machine), allocation);
  LetTicksPass();
  Dos(0x1900);
  EXPECT_EQ(Log(), DefaultHeading + DriveLine);
  EXPECT_NE(Vuz("").find("  Resident part      " + expected::ResidentPart("conventional memory", tsr.Psp) + "\r\n"),
            std::string::npos)
      << machine.ScreenText();
  ExpectNoViolations();
}

INSTANTIATE_TEST_SUITE_P(Doses, StaysLow,
                         ::testing::Values(LowCase{"NoUpperMemory", WithUpperMemory(0)},
                                           LowCase{"UpperBlockTooSmall", WithUpperMemory(0x0400)},
                                           LowCase{"XmsBlockTooSmall", WithXms(0x0400, 5)},
                                           LowCase{"Dos330", WithUpperMemory(UpperParagraphs, 3, 30)}),
                         [](const ::testing::TestParamInfo<LowCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace testbed
