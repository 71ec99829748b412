// The popup and hotkey tables and popup requests.
#include "resident/popups.h"

#include "platform/cpu.h"
#include "platform/sections.h"

extern "C" {
InterruptResult RequestHotkeyPopup(RegisterFrame& keyboard);

constinit PopupEntry PopupTable[MaxPopups] = {};
constinit InterruptEntryPoint PopupStarts[MaxPopups] = {};
constinit Hotkey PopupHotkeys[MaxPopups] = {};
constinit uint8_t HotkeyScanCodes[32] = {};
constinit uint16_t HotkeyShiftMasks = 0;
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

void RequestPopup(uint8_t handle, uint16_t ticks) {
  if (handle == 0 || handle > MaxPopups || ticks == 0) return;  // a 0-tick request would never lapse
  PopupEntry& entry = PopupTable[handle - 1];
  const InterruptsOff off;
  if (!DispatchEnabled || entry.Routine == nullptr || entry.Requested) return;
  if (PopupTicker != 0) PopupTable[PendingPopup - 1].Requested = 0;  // the newer request replaces it
  entry.Requested = 1;
  PendingPopup = handle;
  PopupTicker = ticks;
}

// From the keyboard handler, BL the hotkey's popup.
InterruptResult RequestHotkeyPopup(RegisterFrame& keyboard) {
  RequestPopup(keyboard.BL, HotkeyTicks);
  return InterruptResult::Return;
}
