// Small DOS programs that show what the post-link resident check accepts
// and what it refuses.
#pragma once
#include <stdint.h>

// Each program defines both; installer_part.cpp calls them.
void Prepare();      // installer code
void RunResident();  // resident code

// Resident, written by the resident entries so that nothing is optimised out.
extern volatile uint16_t Sink;

// Defined in installer_part.cpp, an installer-only source.
extern const char InstallerBanner[];
void InstallerRoutine();

// Used by both parts: its one kept copy must be the resident one.
__attribute__((noinline)) inline uint16_t Twice(uint16_t value) { return static_cast<uint16_t>(value + value); }
