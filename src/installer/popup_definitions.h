// The popup and hotkey tables filled at install time.
#pragma once
#include <stdint.h>

#include "resident/popups.h"

// Clears both tables; part of the manager's installation.
void ClearPopupTables();

// Takes the lowest free entry (WaitForDos 1); false when all are taken.
bool DefinePopup(uint8_t& handle, PopupRoutine routine, char* stackTop);

// Popups on stacks of their own that work on the same data: `popup` takes
// the in-use mark of `other`, so either one requested while the other runs
// waits until it has finished, as popups that share a stack do.
void NeverNested(uint8_t popup, uint8_t other);

// False for scan code 00h or above 58h, a scan code that has a hotkey, or
// no free popup entry.
bool DefineHotkey(Hotkey hotkey, PopupRoutine routine, char* stackTop, bool waitForDos);
