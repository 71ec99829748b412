// What the testbed tests share, most of them about resident programs: the
// vectors and the free memory to compare before and after, the registers of
// a DOS call (with a name in the scratch memory) and the call itself, a DOS
// version to run, a module's command entry reached as the configuration
// program reaches it, the hotkey chord, and a fixture with the machine and
// the program it made resident.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "resident/module_record_layout.h"
#include "testbed/testbed.h"

namespace testbed {

// All 256 interrupt vectors.
inline std::vector<uint32_t> AllVectors(const Testbed& machine) {
  std::vector<uint32_t> vectors;
  for (int n = 0; n != 256; ++n) vectors.push_back(machine.ReadDword(MakeFarPtr(0, static_cast<uint16_t>(n * 4))));
  return vectors;
}

// INT 21h AH = 48h for FFFFh paragraphs: DOS refuses it (error 8) and
// gives the largest free block in BX.
inline RegisterFrame AskForAllMemory(Testbed& machine) {
  RegisterFrame regs{};
  regs.AX = 0x4800;
  regs.BX = 0xFFFF;
  machine.Interrupt(0x21, regs);
  return regs;
}
// The largest free memory block, in paragraphs.
inline uint16_t LargestFreeBlock(Testbed& machine) { return AskForAllMemory(machine).BX; }

// A NUL-ended text put at an offset of the scratch memory; where it is.
inline FarPtr TextInScratch(Testbed& machine, uint16_t offset, const std::string& text) {
  const FarPtr at = FarAdvance(machine.Scratch(), offset);
  machine.WriteBlock(at, text + '\0');
  return at;
}

// The registers of a DOS call: AX, DS:DX, BX and CX, every other register 0.
inline RegisterFrame DosRegs(uint16_t ax, FarPtr dsdx = FarPtr{0, 0}, uint16_t bx = 0, uint16_t cx = 0) {
  RegisterFrame regs{};
  regs.AX = ax;
  regs.BX = bx;
  regs.CX = cx;
  regs.DS = dsdx.Segment;
  regs.DX = dsdx.Offset;
  return regs;
}
// The same with DS:DX at `name`, written NUL-ended into the scratch memory.
inline RegisterFrame WithName(Testbed& machine, uint16_t ax, const std::string& name, uint16_t bx = 0, uint16_t cx = 0) {
  return DosRegs(ax, TextInScratch(machine, 0, name), bx, cx);
}

// INT 21h from the foreground program, which must return; the registers it
// gave back.
inline RegisterFrame CallDos(Testbed& machine, RegisterFrame regs) {
  EXPECT_EQ(machine.Interrupt(0x21, regs).End, Ending::Returned);
  return regs;
}
inline RegisterFrame CallDos(Testbed& machine, uint16_t ax, FarPtr dsdx = FarPtr{0, 0}, uint16_t bx = 0,
                             uint16_t cx = 0) {
  return CallDos(machine, DosRegs(ax, dsdx, bx, cx));
}

// Options for a machine whose DOS reports the version; `dos300CriticalErrorBelow`
// chooses the second DOS 3.00 layout.
inline Options WithDos(uint8_t major, uint8_t minor, bool dos300CriticalErrorBelow = false) {
  Options options;
  options.Dos.Major = major;
  options.Dos.Minor = minor;
  options.Dos.Dos300CriticalErrorBelow = dos300CriticalErrorBelow;
  return options;
}

// Options for a machine whose DOS (5.00, or the version given) links
// `paragraphs` of upper memory into its memory chain on request.
inline Options WithUpperMemory(uint16_t paragraphs, uint8_t major = 5, uint8_t minor = 0) {
  Options options = WithDos(major, minor);
  options.Dos.UpperMemoryParagraphs = paragraphs;
  return options;
}

// Options for a machine whose DOS's own critical-error handler answers
// "abort", as a user may.
inline Options WithAbortAnswered() {
  Options options;
  options.Dos.CriticalErrorAnswer = 2;
  return options;
}

// INT 16h AX = F0F0h: a module chain answers with AX = 0F0Fh and its head
// record in ES:DI.
inline RegisterFrame AskModuleChain(Testbed& machine) {
  RegisterFrame query{};
  query.AX = 0xF0F0;
  machine.Interrupt(0x16, query);
  return query;
}

// The command entry of a module record: the far pointer at +6.
inline FarPtr EntryOfRecord(Testbed& machine, FarPtr record) {
  return machine.Cpu().ReadFarPtr(record.Segment, static_cast<uint16_t>(record.Offset + MODULE_ENTRY));
}
// The command entry of a program's own module record.
inline FarPtr EntryOfModule(Testbed& machine, const Program& module) {
  return EntryOfRecord(machine, *module.Symbol("OwnModule"));
}
// The command entry of the module with the counted name, found along the
// chain from its head (Next at MODULE_NEXT); nil when none answers to that name.
inline FarPtr FindModuleEntry(Testbed& machine, const std::string& countedName) {
  const RegisterFrame query = AskModuleChain(machine);
  if (query.AX != 0x0F0F) return FarPtr{0, 0};
  for (FarPtr record = MakeFarPtr(query.ES, query.DI); !IsNil(record);
       record = machine.Cpu().ReadFarPtr(record.Segment, static_cast<uint16_t>(record.Offset + MODULE_NEXT))) {
    const FarPtr name = machine.Cpu().ReadFarPtr(record.Segment, record.Offset);
    if (machine.ReadBlock(name, countedName.size()) == countedName) return EntryOfRecord(machine, record);
  }
  return FarPtr{0, 0};
}

// Calls a command entry as the configuration program does: with the flags
// pushed and a far call, here through the spare vector 60h. `regs` as sent,
// with the results afterwards.
inline RunResult CallEntry(Testbed& machine, FarPtr entry, RegisterFrame& regs) {
  const FarPtr spare = machine.Vector(0x60);
  machine.SetVector(0x60, entry);
  RunResult run = machine.Interrupt(0x60, regs);
  EXPECT_EQ(run.End, Ending::Returned) << run.FaultText;
  machine.SetVector(0x60, spare);
  return run;
}
// The registers of a command: AH, AL and BX, every other register 0.
inline RegisterFrame CommandRegs(uint8_t ah, uint8_t al = 0, uint16_t bx = 0) {
  RegisterFrame regs{};
  regs.AH = ah;
  regs.AL = al;
  regs.BX = bx;
  return regs;
}
// A command sent to a command entry; the registers it gave back.
inline RegisterFrame SendCommand(Testbed& machine, FarPtr entry, uint8_t ah, uint8_t al = 0, uint16_t bx = 0) {
  RegisterFrame regs = CommandRegs(ah, al, bx);
  CallEntry(machine, entry, regs);
  return regs;
}

// A key typed with both Shift keys held, as a person types a hotkey.
inline void TypeWithBothShifts(Testbed& machine, uint8_t scan, uint8_t ascii = 0) {
  machine.PressKey(ScanLeftShift);
  machine.PressKey(ScanRightShift);
  machine.TypeKey(scan, ascii);
  machine.ReleaseKey(ScanRightShift);
  machine.ReleaseKey(ScanLeftShift);
}

// CX, DX, SI, DI, BP, DS and ES of `got` as in `want` (register frames, or
// the registers a hook saw).
template <typename Got, typename Want>
void ExpectSameCxToEs(const Got& got, const Want& want) {
  EXPECT_EQ(got.CX, want.CX);
  EXPECT_EQ(got.DX, want.DX);
  EXPECT_EQ(got.SI, want.SI);
  EXPECT_EQ(got.DI, want.DI);
  EXPECT_EQ(got.BP, want.BP);
  EXPECT_EQ(got.DS, want.DS);
  EXPECT_EQ(got.ES, want.ES);
}

// Runs VUZ.COM on a cleared screen: its exit code, with what it wrote in
// `screen`.
inline uint8_t RunVuz(Testbed& machine, const std::string& arguments, std::string& screen) {
  machine.ClearScreen();
  const RunResult run = machine.Run(VUZ_COM, arguments);
  EXPECT_EQ(run.End, Ending::Exited) << arguments << ": " << run.FaultText;
  screen = machine.ScreenText();
  return run.ExitCode;
}

// A testbed and the program a test made resident on it, with its symbols.
class ResidentProgramTest : public ::testing::Test {
 public:
  explicit ResidentProgramTest(const Options& options = {}) : machine(options) {}

  // Runs the program with the command line; it must stay resident, and is
  // then `tsr`.
  void MakeResident(const std::string& comFile, const std::string& commandLine) {
    const RunResult run = machine.Run(comFile, commandLine);
    ASSERT_EQ(run.End, Ending::Resident) << run.FaultText << machine.ScreenText();
    tsr = machine.LastProgram();
  }

  FarPtr At(const char* symbol, uint16_t plus = 0) const {
    const std::optional<FarPtr> at = tsr.Symbol(symbol);
    EXPECT_TRUE(at.has_value()) << symbol;
    return at ? FarAdvance(*at, plus) : FarPtr{0, 0};
  }
  uint8_t Byte(const char* symbol, uint16_t plus = 0) const { return machine.ReadByte(At(symbol, plus)); }
  uint16_t Word(const char* symbol, uint16_t plus = 0) const { return machine.ReadWord(At(symbol, plus)); }
  // Whether the function is in the set of FunctionOptions at that offset.
  bool InOptionSet(uint16_t set, unsigned function) const {
    return (Byte("FunctionOptions", static_cast<uint16_t>(set + function / 8)) >> function % 8 & 1) != 0;
  }

  // No call the machine could not serve as a real PC would.
  void ExpectNoViolations() const { EXPECT_TRUE(machine.Unsupported().empty()) << machine.Unsupported().front(); }

  Testbed machine;
  Program tsr;
};

}  // namespace testbed
