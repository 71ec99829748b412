// What the three hotkeys do, and the stack they run on.
#pragma once
#include <stdint.h>

#include "capture/resident_settings.h"

constexpr unsigned HotkeyStackSize = 1712;
extern char HotkeyStack[HotkeyStackSize];

// Popup routines (the argument is the interrupted registers, not used).
void ToggleLoggingHotkey(uint32_t savedRegisters);
void UnloadHotkey(uint32_t savedRegisters);

// Inverts the setting and plays the signal of its new state.
void ToggleSetting(Boolean& flag);

// What an unload leaves of the logger: no pending lines, logging off.
void AfterUnload();
