// Installing the resident manager.
#include "installer/manager_install.h"

#include "installer/popup_definitions.h"
#include "installer/stay_resident.h"
#include "installer/vector_slots_setup.h"
#include "platform/data_areas.h"
#include "platform/dos_services.h"
#include "platform/exit_chain.h"
#include "platform/int_call.h"
#include "resident/manager_state.h"
#include "resident/module_chain.h"

extern "C" {
void PrintScreenWrapper();
void TimerHandler();
void KeyboardHandler();
void VideoWrapper();
void DiskWrapper();
void SerialWrapper();
void KeyboardServicesHandler();
void PrinterWrapper();
void AbsoluteReadWrapper();
void AbsoluteWriteWrapper();
void IdleHandler();
}

constinit uint8_t ResidentConflict = 0;

namespace {


// In this order; video, serial and printer only under DOS 10 and later.
constexpr HookDefinition AlwaysHooked[] = {
    {0x05, PRINT_SCREEN_SLOT, PrintScreenWrapper},   {0x08, TIMER_SLOT, TimerHandler},
    {0x09, KEYBOARD_SLOT, KeyboardHandler},           {0x13, DISK_SLOT, DiskWrapper},
    {0x16, KEYBOARD_SERVICES_SLOT, KeyboardServicesHandler}, {0x25, ABSOLUTE_READ_BUSY_SLOT, AbsoluteReadWrapper},
    {0x26, ABSOLUTE_WRITE_BUSY_SLOT, AbsoluteWriteWrapper}, {0x28, IDLE_SLOT, IdleHandler},
};
constexpr HookDefinition HookedFromDos10[] = {
    {0x10, VIDEO_SLOT, VideoWrapper}, {0x14, SERIAL_SLOT, SerialWrapper}, {0x17, PRINTER_SLOT, PrinterWrapper}};

void Hook(const HookDefinition* hooks, uint8_t count) {
  static constexpr char Failure[] = "Unable to install TSR manager\r\n";
  if (InstallHooks(hooks, count)) return;
  DosWriteFile(StandardOutput, Failure, sizeof Failure - 1);
  Halt(1);
}

// A certain resident timer handler is marked by the bytes "SKBI" just before
// its entry (and no RETF before those): a conditional jump after the bytes
// 8Ch CBh 3Bh C3h in its first 101 bytes must become unconditional, or it
// is in the way of a program of this kind.
void PatchConflictingTimer() {
  const FarPtr entry = DosGetVector(0x08);
  const FarPtr back = MakeFarPtr(entry.Segment, static_cast<uint16_t>(entry.Offset - 5));
  const bool marked = PeekByte(FarAdvance(back, 1)) == 'S' && PeekByte(FarAdvance(back, 2)) == 'K' &&
                      PeekByte(FarAdvance(back, 3)) == 'B' && PeekByte(FarAdvance(back, 4)) == 'I' &&
                      PeekByte(back) != 0xCB;
  ResidentConflict = marked ? 1 : 0;
  if (!marked) return;
  static constexpr uint8_t Pattern[4] = {0x8C, 0xCB, 0x3B, 0xC3};
  FarPtr p = entry;
  for (uint8_t step = 0; step != 101; ++step) {
    uint8_t i = 0;
    while (i != 4 && PeekByte(FarAdvance(p, i)) == Pattern[i]) ++i;
    if (i != 4) {
      p = FarAdvance(p, 1);
      continue;
    }
    const FarPtr jump = FarAdvance(p, 4);
    const uint8_t opcode = PeekByte(jump);
    if (opcode == 0x74 || opcode == 0xEB) {
      const InterruptsOff off;
      PokeByte(jump, 0xEB);
      ResidentConflict = 0;
    }
    p = FarAdvance(p, 5);
  }
}

// Where the critical-error byte lies, by DOS version.
void LocateCriticalErrorFlag() {
  const uint16_t v = DosVersion;
  bool known = true;
  if (v >= 0x0200 && v <= 0x02FF) {
    CriticalErrorFlag = FarAdvance(InDosFlag, 1);
    FailSupported = 0;
  } else if (v == 0x0300) {
    CriticalErrorFlag = FarAdvance(InDosFlag, InDosFlag.Offset == 0x019C ? 0xFFFF : static_cast<uint16_t>(-0x01AA));
  } else if (v >= 0x030A && v <= 0x0463) {
    CriticalErrorFlag = FarAdvance(InDosFlag, 0xFFFF);
  } else {
    // From DOS 5 on, DOS's report of its swappable data area gives it: the
    // area starts with the byte, and InDOS follows.
    const FarPtr area = v >= 0x0500 ? DosSwappableDataArea() : FarPtr{0, 0};
    known = !IsNil(area) && SameFarPtr(FarAdvance(area, 1), InDosFlag);
    if (known) CriticalErrorFlag = area;
  }
  if (!known) {
    CriticalErrorFlag = InDosFlag;
    CriticalFlagKnown = 0;
  }
  // From DOS 3.10 on the byte starts the swappable data area, which holds
  // the current PSP at 10h.
  CurrentPspWord = known && v >= 0x030A ? FarAdvance(CriticalErrorFlag, 0x10) : FarPtr{0, 0};
}

}  // namespace

void CaptureDosState() {
  DosContextActive = 0;
  ProgramDta = DosGetDta();
  ProgramPsp = OwnSegment();
  EnhancedKeyboard = (PeekByte(BdaAddress(BdaField::KeyboardFlags3)) & BDA_ENHANCED_KEYBOARD_BIT) ? 1 : 0;
  MousePresent = 0;
  if (!IsNil(DosGetVector(0x33))) {
    RegisterFrame regs = ServiceFrame(0x0000);
    IntCall(0x33, regs);
    MousePresent = regs.AX == 0xFFFF ? 1 : 0;
  }
  DosVersion = DosGetVersion();
  InDosFlag = DosInDosAddress();
  LocateCriticalErrorFlag();
}

void InstallManager() {
  if (ManagerInstalled) return;
  PatchConflictingTimer();
  ClearPopupTables();
  CaptureDosState();
  Hook(AlwaysHooked, sizeof AlwaysHooked / sizeof AlwaysHooked[0]);
  if ((DosVersion >> 8) >= 10) Hook(HookedFromDos10, sizeof HookedFromDos10 / sizeof HookedFromDos10[0]);
  ManagerInstalled = 1;
}

void ManagerStartup() {
  OwnModule = ModuleRecord{};
  InstallManager();
  RegisterManagerExitProc();
}
