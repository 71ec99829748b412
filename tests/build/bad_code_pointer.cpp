// Resident data holds the address of installer-only code.
#include "fixture.h"
#include "platform/sections.h"

volatile uint16_t Sink = 0;

using Handler = void (*)();
constinit Handler Handlers[] = {InstallerRoutine};

InstallerCode void Prepare() {}
void RunResident() { Handlers[Sink](); }
