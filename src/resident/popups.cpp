// The popup and hotkey tables and popup requests.
#include "resident/popups.h"

#include "platform/cpu.h"
#include "platform/sections.h"

extern "C" {
InterruptResult RunPopupBody(RegisterFrame& interrupted);
InterruptResult RequestHotkeyPopup(RegisterFrame& keyboard);

constinit PopupEntry PopupTable[MaxPopups + 1] = {};
constinit InterruptEntryPoint PopupStarts[MaxPopups + 1] = {};
constinit uint8_t HotkeyPopup[MaxHotkeyScan + 1] = {};
constinit uint8_t HotkeyMask[MaxHotkeyScan + 1] = {};
constinit uint8_t DispatchEnabled = 0;
constinit uint8_t PendingPopup = 0;
constinit uint16_t PopupTicker = 0;
constinit uint16_t HotkeyTicks = 36;
constinit uint8_t DosContextActive = 0;
constinit uint8_t UseDosContext = 0;
ResidentStack char RequestStack[RequestStackSize];
constinit uint8_t RequestBusy = 0;
// The keyboard handler's way to RequestPopup for a hotkey (keyboard.S): the
// entry path returns into that handler, which then ends the interrupt.
constinit InterruptEntryPoint HotkeyRequestPoint{&RequestHotkeyPopup, RequestStack + RequestStackSize, &RequestBusy,
                                                 nullptr};
}

InstallerCode void ClearPopupTables() {
  for (PopupEntry& entry : PopupTable) entry = PopupEntry{};
  for (InterruptEntryPoint& start : PopupStarts) start = InterruptEntryPoint{};
  for (uint8_t scan = 0; scan <= MaxHotkeyScan; ++scan) HotkeyPopup[scan] = HotkeyMask[scan] = 0;
}

InstallerCode bool DefinePopup(uint8_t& handle, PopupRoutine routine, char* stackTop) {
  for (uint8_t n = 1; n <= MaxPopups; ++n) {
    PopupEntry& entry = PopupTable[n];
    if (entry.Routine != nullptr) continue;
    // Popups that share a stack never run at the same time: they share the
    // mark that one of them runs.
    uint8_t owner = 1;
    while (owner != n && PopupStarts[owner].StackTop != stackTop) ++owner;
    entry = PopupEntry{routine, 1, 0, 0, 0};
    PopupStarts[n] = InterruptEntryPoint{&RunPopupBody, stackTop, &PopupTable[owner].StackInUse, nullptr};
    handle = n;
    return true;
  }
  return false;
}

InstallerCode void NeverNested(uint8_t popup, uint8_t other) {
  PopupStarts[popup].Busy = PopupStarts[other].Busy;
}

InstallerCode bool DefineHotkey(Hotkey hotkey, PopupRoutine routine, char* stackTop, bool waitForDos) {
  const uint8_t scan = static_cast<uint8_t>(hotkey);
  if (scan == 0 || scan > MaxHotkeyScan || HotkeyPopup[scan] != 0) return false;
  uint8_t handle = 0;
  if (!DefinePopup(handle, routine, stackTop)) return false;
  PopupTable[handle].WaitForDos = waitForDos ? 1 : 0;
  HotkeyMask[scan] = static_cast<uint8_t>(hotkey >> 8);
  HotkeyPopup[scan] = handle;
  return true;
}

void RequestPopup(uint8_t handle, uint16_t ticks) {
  if (handle == 0 || handle > MaxPopups || ticks == 0) return;  // a 0-tick request would never lapse
  PopupEntry& entry = PopupTable[handle];
  const InterruptsOff off;
  if (!DispatchEnabled || entry.Routine == nullptr || entry.Requested) return;
  if (PopupTicker != 0) PopupTable[PendingPopup].Requested = 0;  // the newer request replaces it
  entry.Requested = 1;
  PendingPopup = handle;
  PopupTicker = ticks;
}

// From the keyboard handler, BL the hotkey's popup.
InterruptResult RequestHotkeyPopup(RegisterFrame& keyboard) {
  RequestPopup(keyboard.BL, HotkeyTicks);
  return InterruptResult::Return;
}

void EnablePopups() { DispatchEnabled = 1; }

void DisablePopups() { DispatchEnabled = 0; }
