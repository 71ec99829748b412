// The popup and hotkey tables filled at install time.
#pragma once
#include <stdint.h>

#include "resident/popups.h"

// Clears both tables; part of the manager's installation.
void ClearPopupTables();

// Takes the lowest free entry (WaitForDos 1); false when all are taken.
bool DefinePopup(uint8_t& handle, PopupRoutine routine, char* stackTop);

// False for scan code 00h or above 58h, a scan code that has a hotkey, or
// no free popup entry.
bool DefineHotkey(Hotkey hotkey, PopupRoutine routine, char* stackTop, bool waitForDos);
