// Resident code calls a function marked installer-only.
#include "fixture.h"
#include "platform/sections.h"

volatile uint16_t Sink = 0;

// Not inlined: an inlined copy would be resident code.
InstallerCode __attribute__((noinline)) void SetUp() { Sink = 1; }

InstallerCode void Prepare() {}
void RunResident() { SetUp(); }
