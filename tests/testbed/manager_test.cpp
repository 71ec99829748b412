// The resident manager in 16-bit code, through MANAGER.COM, a TSR built on it
// (tests/guest/manager_tsr.cpp): popups, hotkeys, the DOS context, DOS
// versions, the module chain and unloading, driven as a user and other
// programs would.
#include <gtest/gtest.h>

#include <cstdio>

#include "testbed/testbed.h"

namespace testbed {
namespace {

constexpr uint8_t AppendHandle = 1;  // the guest defines its popups in this order
constexpr uint8_t DosHotkeyHandle = 2;
constexpr uint8_t NoDosHotkeyHandle = 3;
constexpr uint8_t SlowHandle = 4;
constexpr uint8_t AbandonHandle = 5;
constexpr uint8_t ChangeAxHandle = 6;
constexpr uint8_t CtrlCHandle = 7;
constexpr uint8_t ScanA = 0x1E;  // DosHotkey: both Shift keys and A
constexpr uint8_t ScanB = 0x30;  // NoDosHotkey: both Shift keys and B
constexpr int PopupSize = 16;
constexpr int SlotSize = 12;

class Manager : public ::testing::Test {
 protected:
  explicit Manager(const Options& options = {}) : machine(options) {}

  Program Install(const std::string& arguments = "") {
    RunResult run = machine.Run(MANAGER_COM, arguments);
    EXPECT_EQ(run.End, Ending::Resident) << run.FaultText << machine.ScreenText();
    tsr = machine.LastProgram();
    return tsr;
  }

  FarPtr At(const char* symbol, uint16_t plus = 0) const {
    std::optional<FarPtr> at = tsr.Symbol(symbol);
    EXPECT_TRUE(at.has_value()) << symbol;
    return at ? FarAdvance(*at, plus) : FarPtr{0, 0};
  }
  uint16_t Word(const char* symbol, uint16_t plus = 0) const { return machine.ReadWord(At(symbol, plus)); }
  uint8_t Byte(const char* symbol, uint16_t plus = 0) const { return machine.ReadByte(At(symbol, plus)); }
  bool Requested(uint8_t handle) const { return Byte("PopupTable", static_cast<uint16_t>(handle * PopupSize + 9)) != 0; }
  bool SlotInUse(uint8_t slot) const { return Byte("VectorSlots", static_cast<uint16_t>(slot * SlotSize + 10)) != 0; }

  // Calls a module's command entry as the configuration program would: with
  // the flags pushed and a far call, here through a spare vector.
  RegisterFrame Command(const Program& module, uint8_t ah, uint8_t al = 0, uint16_t bx = 0) {
    const FarPtr entry = machine.Cpu().ReadFarPtr(module.Symbol("OwnModule")->Segment, static_cast<uint16_t>(module.Symbol("OwnModule")->Offset + 6));
    const FarPtr spare = machine.Vector(0x60);
    machine.SetVector(0x60, entry);
    RegisterFrame regs{};
    regs.AH = ah;
    regs.AL = al;
    regs.BX = bx;
    EXPECT_EQ(machine.Interrupt(0x60, regs).End, Ending::Returned);
    machine.SetVector(0x60, spare);
    return regs;
  }
  void Request(uint8_t handle, uint16_t ticks = 18) { Command(tsr, 1, handle, ticks); }

  std::string PopupFile() const { return machine.ReadFile("C:\\POPUP.TXT").value_or(""); }

  void ExpectNoViolations() const {
    EXPECT_TRUE(machine.Unsupported().empty()) << machine.Unsupported().front();
  }

  Testbed machine;
  Program tsr;
};

TEST_F(Manager, AskedPopupRunsAtTheNextTickInItsOwnDosContext) {
  Install();
  Request(AppendHandle);
  machine.Idle(3);
  EXPECT_EQ(PopupFile(), "append\r\n");
  EXPECT_EQ(Word("PopupPsp"), tsr.Psp);
  EXPECT_FALSE(Requested(AppendHandle));
  EXPECT_EQ(machine.CurrentPsp(), machine.ForegroundPsp());
  ExpectNoViolations();
}

}  // namespace
}  // namespace testbed
