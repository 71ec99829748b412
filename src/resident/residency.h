// Staying resident, and leaving memory again.
#pragma once
#include <stdint.h>

// The paragraphs from the PSP through the end of the resident part.
uint16_t MinResidentParagraphs();
// The paragraphs from the PSP to the end of the program's memory block.
uint16_t MaxResidentParagraphs();
// Ends the program keeping `paragraphs`; returns only when it refuses (a
// timer conflict, a count out of range) or DOS refuses.
void StayResident(uint16_t paragraphs, uint8_t exitCode);
// Every hooked vector still leads to us (INT 05h excepted).
bool CanUnload();
// LeaveMemory once CanUnload says yes; false, with nothing changed, when
// it says no.
bool Unload();
// Puts every vector back, leaves the module chain, closes handles 0 to 19
// of the current PSP and frees our memory. The caller makes our PSP the
// current one.
void LeaveMemory();
// At the head of the exit chain from start-up on.
void ManagerExitProc();
// Puts ManagerExitProc at the head of the exit chain.
void RegisterManagerExitProc();
