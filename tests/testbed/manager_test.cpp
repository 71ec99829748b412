// The resident manager in 16-bit code, through MANAGER.COM, a TSR built on it
// (tests/guest/manager_tsr.cpp): popups, hotkeys, the DOS context, DOS
// versions, the module chain and unloading, driven as a user and other
// programs would.
#include <gtest/gtest.h>

#include <cstdio>

#include "guest_code.h"
#include "resident/busy_flags.h"
#include "resident/dos_context_layout.h"
#include "resident/guard_flags_layout.h"
#include "resident/popup_layout.h"
#include "resident/vector_slot_layout.h"
#include "resident_helpers.h"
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
constexpr uint8_t ScanD = 0x20;  // NoDosHotkey too: Ctrl and D

class Manager : public ResidentProgramTest {
 protected:
  explicit Manager(const Options& options = {}) : ResidentProgramTest(options) {}

  Program Install(const std::string& arguments = "") {
    MakeResident(MANAGER_COM, arguments);
    return tsr;
  }

  bool Requested(uint8_t handle) const { return Byte("PopupTable", static_cast<uint16_t>((handle - 1) * POPUP_SIZE + POPUP_REQUESTED)) != 0; }
  bool SlotInUse(uint8_t slot) const { return Byte("VectorSlots", static_cast<uint16_t>(slot * SLOT_SIZE + SLOT_IN_USE)) != 0; }

  // Calls a module's command entry as the configuration program would: with
  // the flags pushed and a far call, here through a spare vector.
  RegisterFrame Command(const Program& module, uint8_t ah, uint8_t al = 0, uint16_t bx = 0) {
    return SendCommand(machine, EntryOfModule(machine, module), ah, al, bx);
  }
  void Request(uint8_t handle, uint16_t ticks = 18) { Command(tsr, 1, handle, ticks); }

  std::string PopupFile() const { return machine.ReadFile("C:\\POPUP.TXT").value_or(""); }
};

// The interrupted program's DOS state, as it sees it.
struct ForegroundState {
  FarPtr Dta;
  uint16_t Psp;
  uint8_t Break;
  FarPtr Vectors[4];  // 1Bh, 21h, 23h, 24h

  bool operator==(const ForegroundState& o) const {
    for (int i = 0; i != 4; ++i)
      if (!SameFarPtr(Vectors[i], o.Vectors[i])) return false;
    return SameFarPtr(Dta, o.Dta) && Psp == o.Psp && Break == o.Break;
  }
};

ForegroundState StateOf(Testbed& machine) {
  ForegroundState state{};
  RegisterFrame regs{};
  regs.AX = 0x2F00;
  machine.Interrupt(0x21, regs);
  state.Dta = MakeFarPtr(regs.ES, regs.BX);
  state.Psp = machine.CurrentPsp();
  regs.AX = 0x3300;
  machine.Interrupt(0x21, regs);
  state.Break = regs.DL;
  const uint8_t numbers[4] = {0x1B, 0x21, 0x23, 0x24};
  for (int i = 0; i != 4; ++i) state.Vectors[i] = machine.Vector(numbers[i]);
  return state;
}

TEST_F(Manager, PopupRunsAtTheNextTickInADosContextOfItsOwn) {
  Install();
  RegisterFrame breakOn{};
  breakOn.AX = 0x3301;
  breakOn.DL = 1;
  machine.Interrupt(0x21, breakOn);
  const ForegroundState before = StateOf(machine);

  Request(AppendHandle);
  machine.Idle(3);
  EXPECT_EQ(PopupFile(), "append\r\n");
  // The popup wrote through the TSR's own PSP and DTA...
  EXPECT_EQ(Word("PopupPsp"), tsr.Psp);
  EXPECT_EQ(machine.ReadDword(At("PopupDta")), machine.ReadDword(At("ProgramDta")));
  EXPECT_EQ(Word("PopupDta", 2), tsr.Psp);
  // ...and the interrupted program finds everything as it was.
  EXPECT_TRUE(StateOf(machine) == before);
  EXPECT_FALSE(Requested(AppendHandle));
  EXPECT_EQ(Byte("GuardFlags", GUARD_MANAGER_DOS_BUSY), 0);
  EXPECT_EQ(Byte("DosContextActive"), 0);
  ExpectNoViolations();
}

TEST_F(Manager, CriticalErrorInAPopupFailsItsCallAndNeverReachesTheProgram) {
  Install();
  unsigned foregroundCriticalErrors = 0;
  machine.HookInterrupt(0x24, [&](Registers& r) {
    ++foregroundCriticalErrors;
    r.AL = 3;
    return HookAction::Return;
  });
  const ForegroundState before = StateOf(machine);
  machine.SetDriveNotReady(100);
  Request(AppendHandle);
  machine.Idle(3);
  machine.SetDriveNotReady(0);
  EXPECT_EQ(Word("LastError"), CRITICAL_ERROR_BASE + 2);  // drive not ready is critical error 2
  EXPECT_EQ(foregroundCriticalErrors, 0u);
  EXPECT_EQ(Word("AppendRuns"), 0);
  EXPECT_TRUE(StateOf(machine) == before);
  ExpectNoViolations();
}

// A DOS that does not allow Fail for the error would turn it into Abort
// and end the popup's program, the resident one: the popup ignores the
// error instead, and its call still reports it.
class ManagerWhereFailIsNotAllowed : public Manager {
 protected:
  static Options FailNotAllowed() {
    Options options;
    options.Dos.CriticalErrorAllowed = 0x30;  // retry and ignore
    return options;
  }
  ManagerWhereFailIsNotAllowed() : Manager(FailNotAllowed()) {}
};

TEST_F(ManagerWhereFailIsNotAllowed, CriticalErrorInAPopupIsIgnoredAndTheProgramStaysResident) {
  Install();
  const std::vector<uint32_t> vectors = AllVectors(machine);
  machine.SetDriveNotReady(100);
  Request(AppendHandle);
  machine.Idle(3);
  machine.SetDriveNotReady(0);
  EXPECT_EQ(Word("LastError"), CRITICAL_ERROR_BASE + 2);
  EXPECT_EQ(Word("AppendRuns"), 0);
  EXPECT_EQ(AllVectors(machine), vectors);
  EXPECT_EQ(machine.ReadWord(MakeFarPtr(static_cast<uint16_t>(tsr.Psp - 1), 1)), tsr.Psp);  // its block's owner
  EXPECT_EQ(machine.CurrentPsp(), machine.ForegroundPsp());
  Request(AppendHandle);
  machine.Idle(3);
  EXPECT_EQ(PopupFile(), "append\r\n");
  ExpectNoViolations();
}

TEST_F(Manager, RequestWaitsWhileDosIsBusyAndLapsesAfterItsBusyTicks) {
  Install();
  // DOS busy: the request waits, however many ticks pass, and is not
  // counted down; it runs soon after DOS is free.
  machine.WriteByte(machine.InDosAddress(), 1);
  Request(AppendHandle, 3);
  machine.Idle(20);
  EXPECT_TRUE(Requested(AppendHandle));
  EXPECT_EQ(Word("PopupTicker"), 3);
  machine.WriteByte(machine.InDosAddress(), 0);
  machine.Idle(2);
  EXPECT_EQ(Word("AppendRuns"), 1);

  // A watched service busy at every tick: each tick counts; the third drops it.
  machine.WriteWord(At("BusyFlags"), BUSY_DISK);  // as while INT 13h runs
  Request(AppendHandle, 3);
  machine.Idle(2);
  EXPECT_TRUE(Requested(AppendHandle));
  machine.Idle(1);
  EXPECT_FALSE(Requested(AppendHandle));
  EXPECT_EQ(Word("PopupTicker"), 0);
  machine.WriteWord(At("BusyFlags"), 0);
  machine.Idle(3);
  EXPECT_EQ(Word("AppendRuns"), 1);
  ExpectNoViolations();
}

// Another resident program's keyboard handler, hooked above the manager,
// asks the keyboard services for the shift state before it chains on. A
// request pending then waits until IRQ 1 has ended (a popup in there would
// hold the keyboard and disk interrupts off); that refusal does not count
// the request down, and the next tick runs it.
TEST_F(Manager, PopupNeverStartsWhileAnInterruptIsInService) {
  Install();
  const FarPtr code = FarAdvance(machine.Scratch(), 0x0400);
  const uint16_t runs = static_cast<uint16_t>(code.Offset + 0x100);
  machine.WriteWord(MakeFarPtr(code.Segment, runs), 0);
  const FarPtr manager = machine.Vector(0x09);
  GuestCode handler;
  handler.Enter().Count(runs).MovAx(0x0200).Int(0x16).Leave().JmpFar(manager.Segment, manager.Offset);
  machine.WriteBlock(code, handler.Text());
  machine.SetVector(0x09, code);
  unsigned popupCalls = 0;
  unsigned callsInService = 0;
  machine.HookInterrupt(0x21, [&](Registers&) {
    ++popupCalls;
    if (machine.Cpu().Interrupts().InService(IrqTimer) || machine.Cpu().Interrupts().InService(IrqKeyboard))
      ++callsInService;
    return HookAction::Chain;
  });

  Request(AppendHandle, 1);  // one busy tick would drop it
  machine.TypeKey(0x1E, 'a');
  machine.Idle(3);
  EXPECT_EQ(machine.ReadWord(MakeFarPtr(code.Segment, runs)), 2);  // make and break code
  EXPECT_EQ(PopupFile(), "append\r\n");
  EXPECT_EQ(Word("AppendRuns"), 1);
  EXPECT_GT(popupCalls, 0u);
  EXPECT_EQ(callsInService, 0u);
  ExpectNoViolations();
}

TEST_F(Manager, BusyWrapperMarksTheDiskBusyOnlyWhileTheBiosServesIt) {
  uint16_t busyInside = 0;
  Program* watched = &tsr;
  machine.HookInterrupt(0x13, [&](Registers& r) {
    busyInside = machine.ReadWord(*watched->Symbol("BusyFlags"));
    r.AH = 0;
    r.Flags &= static_cast<uint16_t>(~FlagCarry);
    return HookAction::Return;
  });
  Install();
  RegisterFrame regs{};
  regs.AX = 0x0201;
  regs.Flags = CarryFlag;
  machine.Interrupt(0x13, regs);
  EXPECT_EQ(busyInside, BUSY_DISK);
  EXPECT_EQ(Word("BusyFlags"), 0);
  EXPECT_EQ(regs.Flags & CarryFlag, 0);  // the BIOS's flags reach the caller
}

TEST_F(Manager, NewerRequestReplacesAPendingOneAndARunningPopupIsNotRequestedAgain) {
  Install();
  machine.WriteByte(machine.InDosAddress(), 1);
  Request(AppendHandle);
  Request(AbandonHandle);
  EXPECT_FALSE(Requested(AppendHandle));
  EXPECT_TRUE(Requested(AbandonHandle));
  EXPECT_EQ(Byte("PendingPopup"), AbandonHandle);
  Request(AbandonHandle, 5);  // already requested: nothing changes
  EXPECT_EQ(Word("PopupTicker"), 18);
  machine.WriteByte(machine.InDosAddress(), 0);
}

// A program waiting for a key: in the keyboard services, or inside DOS.
struct KeyWaitCase {
  const char* Name;
  uint8_t IntNo;
  uint16_t Ax;
  uint64_t Limit;     // guest instructions until the popup has surely run
  uint16_t Answer;    // what comes back for the key 'a'
  uint16_t AnswerMask;
};
void PrintTo(const KeyWaitCase& c, std::ostream* out) { *out << c.Name; }

// Given no timer, a popup can start only from the keyboard services or the
// DOS idle interrupt.
class ManagerWithoutTimer : public Manager, public ::testing::WithParamInterface<KeyWaitCase> {
 protected:
  static Options NoTimer() {
    Options options;
    options.TimerPeriod = 0;
    return options;
  }
  ManagerWithoutTimer() : Manager(NoTimer()) {}
};

TEST_P(ManagerWithoutTimer, PopupRunsWhileAProgramWaitsForAKey) {
  const KeyWaitCase& c = GetParam();
  Install();
  Request(AppendHandle);
  RegisterFrame read{};
  read.AX = c.Ax;
  EXPECT_EQ(machine.Interrupt(c.IntNo, read, c.Limit).End, Ending::LimitReached);
  EXPECT_EQ(PopupFile(), "append\r\n");
  machine.TypeKey(0x1E, 'a');
  EXPECT_EQ(machine.Continue().End, Ending::Returned);
  EXPECT_EQ(machine.Cpu().Regs().AX & c.AnswerMask, c.Answer);
  ExpectNoViolations();
}

INSTANTIATE_TEST_SUITE_P(Waits, ManagerWithoutTimer,
                         ::testing::Values(KeyWaitCase{"InTheKeyboardServices", 0x16, 0x0000, 200000, 0x1E61, 0xFFFF},
                                           KeyWaitCase{"FromDosIdleInsideDos", 0x21, 0x0800, 400000, 'a', 0x00FF}),
                         [](const ::testing::TestParamInfo<KeyWaitCase>& info) { return info.param.Name; });

class Hotkeys : public Manager {
 protected:
  void Chord(uint8_t scan, uint8_t ascii, std::initializer_list<uint8_t> held) {
    for (uint8_t key : held) machine.PressKey(key);
    machine.TypeKey(scan, ascii);
    for (uint8_t key : held) machine.ReleaseKey(key);
    machine.Idle(3);
  }
  // The next key in the BIOS buffer, 0 when there is none.
  uint16_t BufferedKey() {
    RegisterFrame regs{};
    regs.AX = 0x0100;
    machine.Interrupt(0x16, regs);
    if (regs.Flags & ZeroFlag) return 0;
    regs.AX = 0x0000;
    machine.Interrupt(0x16, regs);
    return regs.AX;
  }
};

TEST_F(Hotkeys, ExactShiftMaskRunsThePopupAndTheKeyIsSwallowed) {
  Install();
  Chord(ScanB, 'B', {ScanLeftShift, ScanRightShift});
  EXPECT_EQ(Word("NoDosRuns"), 1);
  EXPECT_EQ(BufferedKey(), 0);
  // Ctrl held as well: no hotkey, the key reaches the program.
  Chord(ScanB, 2, {ScanLeftShift, ScanRightShift, ScanCtrl});
  EXPECT_EQ(Word("NoDosRuns"), 1);
  EXPECT_EQ(BufferedKey(), 0x3002);
  // One Shift key missing: no hotkey either.
  Chord(ScanB, 'B', {ScanLeftShift});
  EXPECT_EQ(Word("NoDosRuns"), 1);
  EXPECT_EQ(BufferedKey(), 0x3042);
  // Caps Lock on does not count.
  machine.TypeKey(0x3A, 0);
  Chord(ScanB, 'B', {ScanLeftShift, ScanRightShift});
  EXPECT_EQ(Word("NoDosRuns"), 2);
  // Ctrl and D has a mask of its own; the mask of one hotkey with the scan
  // code of another is no hotkey.
  Chord(ScanD, 4, {ScanCtrl});
  EXPECT_EQ(Word("NoDosRuns"), 3);
  Chord(ScanB, 2, {ScanCtrl});
  EXPECT_EQ(BufferedKey(), 0x3002);
  Chord(ScanD, 'D', {ScanLeftShift, ScanRightShift});
  EXPECT_EQ(BufferedKey(), 0x2044);
  EXPECT_EQ(Word("NoDosRuns"), 3);
  // The swallowed keys were acknowledged and their interrupts ended: a
  // plain key still arrives.
  machine.TypeKey(0x1E, 'a');
  machine.Idle(1);
  EXPECT_EQ(BufferedKey(), 0x1E61);
  ExpectNoViolations();
}

TEST_F(Hotkeys, HotkeyThatWaitsForDosWritesItsFile) {
  Install();
  Chord(ScanA, 'A', {ScanLeftShift, ScanRightShift});
  EXPECT_EQ(PopupFile(), "hotkey\r\n");
  EXPECT_EQ(BufferedKey(), 0);
  ExpectNoViolations();
}

// A hotkey is requested as any popup is: it replaces the request pending,
// so it never waits behind one (the flush is asked for again anyway).
TEST_F(Hotkeys, HotkeyWhileAnotherRequestIsPendingReplacesItAndIsSwallowed) {
  Install();
  machine.WriteByte(machine.InDosAddress(), 1);
  Request(AppendHandle);
  Chord(ScanA, 'A', {ScanLeftShift, ScanRightShift});
  EXPECT_TRUE(Requested(DosHotkeyHandle));
  EXPECT_FALSE(Requested(AppendHandle));
  EXPECT_EQ(Byte("PendingPopup"), DosHotkeyHandle);
  EXPECT_EQ(BufferedKey(), 0);
  machine.WriteByte(machine.InDosAddress(), 0);
  machine.Idle(2);
  EXPECT_EQ(PopupFile(), "hotkey\r\n");  // and no "append"
  EXPECT_EQ(Word("AppendRuns"), 1);
  ExpectNoViolations();
}

TEST_F(Manager, PopupsNestAndTheInnerOneSharesTheDosContext) {
  Install();
  const ForegroundState before = StateOf(machine);
  Request(SlowHandle);
  machine.Idle(8);
  EXPECT_EQ(Word("NestedSeen"), 1);
  EXPECT_EQ(PopupFile(), "append\r\n");
  EXPECT_EQ(Word("PopupPsp"), tsr.Psp);
  EXPECT_FALSE(Requested(SlowHandle));
  EXPECT_TRUE(StateOf(machine) == before);
  ExpectNoViolations();
}

TEST_F(Manager, PopupLeftFromDeepInsideTearsItsDosContextDown) {
  Install();
  const ForegroundState before = StateOf(machine);
  Request(AbandonHandle);
  machine.Idle(3);
  EXPECT_EQ(Word("AbandonReached"), 1);
  EXPECT_EQ(Word("AfterAbandon"), 0);
  EXPECT_FALSE(Requested(AbandonHandle));
  EXPECT_TRUE(StateOf(machine) == before);
  EXPECT_EQ(Byte("DosContextActive"), 0);
  // The manager goes on working.
  Request(AppendHandle);
  machine.Idle(3);
  EXPECT_EQ(Word("AppendRuns"), 1);
  ExpectNoViolations();
}

TEST_F(Manager, PopupChangesTheInterruptedRegistersThroughItsArgument) {
  Install();
  Request(ChangeAxHandle);
  RunResult idle = machine.Idle(3);
  EXPECT_EQ(idle.Regs.AX, 0x1234);
}

TEST_F(Manager, CtrlCDuringAPopupIsIgnored) {
  Install();
  unsigned foregroundBreaks = 0;
  machine.HookInterrupt(0x23, [&](Registers&) {
    ++foregroundBreaks;
    return HookAction::Return;
  });
  const ForegroundState before = StateOf(machine);
  machine.PressKey(ScanCtrl);
  machine.TypeKey(0x2E, 0x03);
  machine.ReleaseKey(ScanCtrl);
  machine.Idle(1);
  Request(CtrlCHandle);
  machine.Idle(3);
  EXPECT_EQ(Word("CtrlCRuns"), 1);
  EXPECT_EQ(foregroundBreaks, 0u);
  EXPECT_TRUE(StateOf(machine) == before);
  ExpectNoViolations();
}

struct VersionCase {
  const char* Name;
  uint8_t Major;
  uint8_t Minor;
  bool CriticalErrorBelow;
  int CriticalErrorDelta;  // from InDOS; 0 and CriticalFlagKnown 0 when not located
  bool Known;
  bool FailSupported;
  bool WatchesVideo;  // INT 10h, 14h and 17h hooked
  bool SwappableDataArea = true;  // DOS reports it (5D06h)
  bool CarryAsSent = false;       // and leaves the carry as sent, as DOSBox does
};

class ManagerVersions : public ::testing::TestWithParam<VersionCase> {};

TEST_P(ManagerVersions, LocateTheCriticalErrorByteAndChooseTheWatchedServices) {
  const VersionCase& c = GetParam();
  Options options = WithDos(c.Major, c.Minor, c.CriticalErrorBelow);
  options.Dos.SwappableDataArea = c.SwappableDataArea;
  options.Dos.SwappableDataAreaCarryAsSent = c.CarryAsSent;
  Testbed machine(options);
  ASSERT_EQ(machine.Run(MANAGER_COM).End, Ending::Resident);
  const Program& tsr = machine.LastProgram();
  const FarPtr inDos = machine.InDosAddress();
  const FarPtr critical = machine.Cpu().ReadFarPtr(tsr.Psp, tsr.Symbol("CriticalErrorFlag")->Offset);
  EXPECT_EQ(critical.Segment, inDos.Segment);
  EXPECT_EQ(static_cast<int16_t>(critical.Offset - inDos.Offset), c.CriticalErrorDelta);
  if (c.Known) {
    EXPECT_TRUE(SameFarPtr(critical, machine.CriticalErrorAddress()));
  }
  EXPECT_EQ(machine.ReadByte(*tsr.Symbol("CriticalFlagKnown")), c.Known ? 1 : 0);
  EXPECT_EQ(machine.ReadByte(*tsr.Symbol("FailSupported")), c.FailSupported ? 1 : 0);
  const FarPtr slots = *tsr.Symbol("VectorSlots");
  for (uint8_t slot : {4, 6, 8})
    EXPECT_EQ(machine.ReadByte(FarAdvance(slots, static_cast<uint16_t>(slot * SLOT_SIZE + SLOT_IN_USE))), c.WatchesVideo ? 1 : 0)
        << int(slot);
  for (uint8_t slot : {1, 2, 3, 5, 7, 9, 10, 11})
    EXPECT_EQ(machine.ReadByte(FarAdvance(slots, static_cast<uint16_t>(slot * SLOT_SIZE + SLOT_IN_USE))), 1) << int(slot);
  EXPECT_TRUE(machine.Unsupported().empty()) << machine.Unsupported().front();
}

INSTANTIATE_TEST_SUITE_P(Dos, ManagerVersions,
                         ::testing::Values(VersionCase{"Dos211", 2, 11, false, 1, true, false, false},
                                           VersionCase{"Dos300At019C", 3, 0, false, -1, true, true, false},
                                           VersionCase{"Dos300Below", 3, 0, true, -0x01AA, true, true, false},
                                           VersionCase{"Dos330", 3, 30, false, -1, true, true, false},
                                           VersionCase{"Dos500", 5, 0, false, -1, true, true, false},
                                           VersionCase{"Dos500WithoutDataArea", 5, 0, false, 0, false, true, false, false},
                                           VersionCase{"Dos500DataAreaWithCarryAsSent", 5, 0, false, -1, true, true, false, true, true},
                                           VersionCase{"Dos2000", 20, 0, false, -1, true, true, true}),
                         [](const ::testing::TestParamInfo<VersionCase>& info) { return info.param.Name; });

// A resident timer handler of the conflicting kind: "SKBI" right before its
// entry, then a conditional jump after 8Ch CBh 3Bh C3h, then on to the BIOS.
FarPtr PlantConflictingTimer(Testbed& machine, uint8_t jump) {
  const FarPtr bios = machine.Vector(0x08);
  const FarPtr at = MakeFarPtr(0x9000, 0x0100);
  std::string code = "\x90SKBI";                          // before the entry
  code += std::string("\x90\x90\x8C\xCB\x3B\xC3", 6);       // nop nop mov bx,cs cmp ax,bx
  code += static_cast<char>(jump);                          // jz / jmp short / other
  code += '\x00';
  code += '\xEA';                                           // jmp far to the BIOS
  code += static_cast<char>(bios.Offset & 0xFF);
  code += static_cast<char>(bios.Offset >> 8);
  code += static_cast<char>(bios.Segment & 0xFF);
  code += static_cast<char>(bios.Segment >> 8);
  machine.WriteBlock(at, code);
  machine.SetVector(0x08, FarAdvance(at, 5));
  return FarAdvance(at, 5 + 6);
}

TEST(ManagerConflict, PatchesTheConflictingTimerHandlerOrRefusesToStayResident) {
  {
    Testbed machine;
    const FarPtr jump = PlantConflictingTimer(machine, 0x74);
    EXPECT_EQ(machine.Run(MANAGER_COM).End, Ending::Resident);
    EXPECT_EQ(machine.ReadByte(jump), 0xEB);
  }
  {
    Testbed machine;
    const FarPtr jump = PlantConflictingTimer(machine, 0x75);
    const FarPtr timerBefore = machine.Vector(0x08);
    RunResult run = machine.Run(MANAGER_COM);
    EXPECT_EQ(run.End, Ending::Exited);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(machine.ScreenText(), "Error - unable to go resident\r\n");
    EXPECT_EQ(machine.ReadByte(jump), 0x75);
    EXPECT_TRUE(SameFarPtr(machine.Vector(0x08), timerBefore));
  }
  {
    // A RETF before the mark: not the conflicting kind; nothing is patched.
    Testbed machine;
    const FarPtr jump = PlantConflictingTimer(machine, 0x74);
    machine.WriteByte(MakeFarPtr(0x9000, 0x0100), 0xCB);
    EXPECT_EQ(machine.Run(MANAGER_COM).End, Ending::Resident);
    EXPECT_EQ(machine.ReadByte(jump), 0x74);
  }
}

TEST(ManagerStartup, FailedStartPutsEveryVectorBack) {
  Testbed machine;
  const std::vector<uint32_t> before = AllVectors(machine);
  RunResult run = machine.Run(MANAGER_COM, "/F");
  EXPECT_EQ(run.End, Ending::Exited);
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(machine.ScreenText(), "Error - Unable to install\r\n");
  // INT 25h was hooked twice (slots 9 and 17): only restoring from the
  // highest slot down gives back the vector from before.
  EXPECT_EQ(AllVectors(machine), before);
}

TEST_F(Manager, UnloadPutsEveryVectorBackAndFreesTheMemory) {
  const std::vector<uint32_t> vectors = AllVectors(machine);
  const uint16_t free = LargestFreeBlock(machine);
  Install();
  EXPECT_LT(LargestFreeBlock(machine), free);
  EXPECT_EQ(Command(tsr, 2).AL, 1);
  EXPECT_EQ(AllVectors(machine), vectors);
  EXPECT_EQ(LargestFreeBlock(machine), free);
  EXPECT_EQ(AskModuleChain(machine).AX, 0xF0F0);  // nobody answers now
  ExpectNoViolations();
}

TEST_F(Manager, UnloadIsRefusedWhileAnotherProgramHookedOnTop) {
  Install();
  machine.HookInterrupt(0x28, [](Registers&) { return HookAction::Chain; });
  const std::vector<uint32_t> vectors = AllVectors(machine);
  EXPECT_EQ(Command(tsr, 2).AL, 0);
  EXPECT_EQ(AllVectors(machine), vectors);
  EXPECT_EQ(Byte("ModuleRegistered"), 1);
  EXPECT_EQ(Byte("DispatchEnabled"), 1);
  // Still working.
  Request(AppendHandle);
  machine.Idle(3);
  EXPECT_EQ(Word("AppendRuns"), 1);
}

TEST_F(Manager, UnloadIsAcceptedWhenOnlyPrintScreenWasHookedOnTop) {
  Install();
  machine.HookInterrupt(0x05, [](Registers&) { return HookAction::Chain; });
  EXPECT_EQ(Command(tsr, 2).AL, 1);
}

TEST_F(Manager, TwoModulesFindEachOtherAndTheNewerOneComesFirst) {
  const std::vector<uint32_t> vectors = AllVectors(machine);
  const uint16_t free = LargestFreeBlock(machine);
  const Program older = Install("ONE");
  const Program newer = Install("TWO");
  RegisterFrame query = AskModuleChain(machine);
  EXPECT_EQ(query.AX, 0x0F0F);
  const FarPtr head = MakeFarPtr(query.ES, query.DI);
  EXPECT_TRUE(SameFarPtr(head, *newer.Symbol("OwnModule")));
  const FarPtr next = machine.Cpu().ReadFarPtr(head.Segment, static_cast<uint16_t>(head.Offset + MODULE_NEXT));
  EXPECT_TRUE(SameFarPtr(next, *older.Symbol("OwnModule")));
  EXPECT_TRUE(SameFarPtr(machine.Cpu().ReadFarPtr(next.Segment, static_cast<uint16_t>(next.Offset + MODULE_PREV)), head));
  const FarPtr name = machine.Cpu().ReadFarPtr(next.Segment, next.Offset);
  EXPECT_EQ(machine.ReadBlock(name, 4), std::string("\x03ONE", 4));

  // A third copy of the same name refuses; another letter case is another name.
  EXPECT_EQ(machine.Run(MANAGER_COM, "ONE").End, Ending::Exited);
  EXPECT_EQ(machine.Run(MANAGER_COM, "one").End, Ending::Resident);
  const Program third = machine.LastProgram();
  EXPECT_EQ(Command(third, 2).AL, 1);

  // The older one cannot leave while the newer one hooks above it.
  EXPECT_EQ(Command(older, 2).AL, 0);
  EXPECT_EQ(Command(newer, 2).AL, 1);
  query.AX = 0xF0F0;
  machine.Interrupt(0x16, query);
  EXPECT_TRUE(SameFarPtr(MakeFarPtr(query.ES, query.DI), *older.Symbol("OwnModule")));
  EXPECT_EQ(machine.ReadDword(FarAdvance(*older.Symbol("OwnModule"), 14)), 0u);
  EXPECT_EQ(Command(older, 2).AL, 1);
  EXPECT_EQ(AllVectors(machine), vectors);
  EXPECT_EQ(LargestFreeBlock(machine), free);
  EXPECT_TRUE(machine.Unsupported().empty()) << machine.Unsupported().front();
}

TEST(ManagerMouse, CursorIsHiddenDuringEveryPopup) {
  Options options;
  options.Bios.MousePresent = true;
  Testbed machine(options);
  ASSERT_EQ(machine.Run(MANAGER_COM).End, Ending::Resident);
  const Program tsr = machine.LastProgram();
  EXPECT_EQ(machine.ReadByte(*tsr.Symbol("MousePresent")), 1);
  const uint16_t hides = machine.MouseHideCalls();
  const uint16_t shows = machine.MouseShowCalls();
  for (int i = 0; i != 2; ++i) {
    TypeWithBothShifts(machine, ScanB, 'B');
    machine.Idle(3);
  }
  EXPECT_EQ(machine.ReadWord(*tsr.Symbol("NoDosRuns")), 2);
  EXPECT_EQ(machine.MouseHideCalls() - hides, 2);
  EXPECT_EQ(machine.MouseShowCalls() - shows, 2);
}

}  // namespace
}  // namespace testbed
