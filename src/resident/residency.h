// Leaving memory again: the unload check and unloading. Staying resident is the installer's (installer/stay_resident.h).
#pragma once
#include <stdint.h>

// Every hooked vector still leads to us (INT 05h excepted).
bool CanUnload();
// LeaveMemory once CanUnload says yes; false, with nothing changed, when
// it says no.
bool Unload();
// Puts every vector back, leaves the module chain, closes handles 0 to 19
// of the current PSP and frees our memory, the upper memory block included. The caller makes our PSP the
// current one.
void LeaveMemory();
