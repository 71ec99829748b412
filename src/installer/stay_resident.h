// Staying resident, and the manager's exit handler put in place.
#pragma once
#include <stdint.h>

// The paragraphs from the PSP through the end of the resident part.
uint16_t MinResidentParagraphs();

// The paragraphs from the PSP to the end of the program's memory block.
uint16_t MaxResidentParagraphs();

// Ends the program keeping `paragraphs`; returns only when it refuses (a
// timer conflict, a count out of range) or DOS refuses. When DOS has an
// upper memory block of that size, the paragraphs go there and only the PSP
// stays in conventional memory.
void StayResident(uint16_t paragraphs, uint8_t exitCode);

// Puts ManagerExitProc at the head of the exit chain.
void RegisterManagerExitProc();
