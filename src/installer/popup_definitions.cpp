// The popup and hotkey tables filled at install time.
#include "installer/popup_definitions.h"

void ClearPopupTables() {
  for (PopupEntry& entry : PopupTable) entry = PopupEntry{};
  for (InterruptEntryPoint& start : PopupStarts) start = InterruptEntryPoint{};
  for (Hotkey& hotkey : PopupHotkeys) hotkey = 0;
  for (uint8_t& scans : HotkeyScanCodes) scans = 0;
  HotkeyShiftMasks = 0;
}

bool DefinePopup(uint8_t& handle, PopupRoutine routine, char* stackTop) {
  for (uint8_t n = 0; n != MaxPopups; ++n) {
    PopupEntry& entry = PopupTable[n];
    if (entry.Routine != nullptr) continue;
    // Popups that share a stack never run at the same time: they share the
    // mark that one of them runs.
    uint8_t owner = 0;
    while (owner != n && PopupStarts[owner].StackTop != stackTop) ++owner;
    entry = PopupEntry{routine, 1, 0, 0, 0};
    PopupStarts[n] = InterruptEntryPoint{&RunPopupBody, stackTop, &PopupTable[owner].StackInUse, nullptr};
    handle = static_cast<uint8_t>(n + 1);
    return true;
  }
  return false;
}

bool DefineHotkey(Hotkey hotkey, PopupRoutine routine, char* stackTop, bool waitForDos) {
  const uint8_t scan = static_cast<uint8_t>(hotkey);
  uint8_t& scans = HotkeyScanCodes[scan / 8];
  const uint8_t scanBit = static_cast<uint8_t>(1 << scan % 8);
  if (scan == 0 || scan > MaxHotkeyScan || (scans & scanBit) != 0) return false;
  uint8_t handle = 0;
  if (!DefinePopup(handle, routine, stackTop)) return false;
  PopupTable[handle - 1].WaitForDos = waitForDos ? 1 : 0;
  PopupHotkeys[handle - 1] = hotkey;
  scans = static_cast<uint8_t>(scans | scanBit);
  // A mask with more than the four shift bits is never matched.
  const uint8_t mask = static_cast<uint8_t>(hotkey >> 8);
  if (mask <= 0x0F) HotkeyShiftMasks = static_cast<uint16_t>(HotkeyShiftMasks | 1 << mask);
  return true;
}
