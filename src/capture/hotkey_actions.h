// What the three hotkeys do, and the stack they run on.
#pragma once
#include <stdint.h>

#include "capture/resident_settings.h"
#include "platform/register_frame.h"

constexpr unsigned HotkeyStackSize = 1712;
extern char HotkeyStack[HotkeyStackSize];

// Popup routines (the argument is the interrupted registers, not used).
void ToggleLoggingHotkey(RegisterFrame& interrupted);
void UnloadHotkey(RegisterFrame& interrupted);

// Inverts the setting and plays the signal of its new state.
void ToggleSetting(Boolean& flag);

// What an unload leaves of the logger: no pending lines, logging off.
void AfterUnload();
