// The popup and hotkey tables and popup requests.
#include "resident/popups.h"

#include "platform/cpu.h"

extern "C" {
constinit PopupEntry PopupTable[MaxPopups + 1] = {};
constinit uint8_t StackInUse[MaxPopups + 1] = {};
constinit uint8_t HotkeyPopup[MaxHotkeyScan + 1] = {};
constinit uint8_t HotkeyMask[MaxHotkeyScan + 1] = {};
constinit uint8_t DispatchEnabled = 0;
constinit uint8_t PendingPopup = 0;
constinit uint16_t PopupTicker = 0;
constinit uint16_t HotkeyTicks = 36;
constinit uint8_t DosContextActive = 0;
constinit uint8_t UseDosContext = 0;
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

void EnablePopups() { DispatchEnabled = 1; }

void DisablePopups() { DispatchEnabled = 0; }
