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

// Inverts the setting, brings the bit table of the INT 21h hook in line and
// plays the signal of the new state.
void ToggleSetting(Boolean& flag);

// Unloads once the unload check says yes, the pending lines written first,
// and leaves logging off; `unwritten` gets the lines that did not reach the
// file. False, with nothing changed, when the check says no.
bool UnloadLogger(uint32_t& unwritten);
