// Resident data holds the address of installer-only code.
#include "fixture.h"
#include "platform/sections.h"

volatile uint16_t Sink = 0;

// Volatile: the whole-program optimiser would otherwise call the one
// handler directly, and the reference would be the code's, not the table's.
using Handler = void (*)();
constinit volatile Handler Handlers[] = {InstallerRoutine};

InstallerCode void Prepare() {}
void RunResident() { Handlers[Sink](); }
