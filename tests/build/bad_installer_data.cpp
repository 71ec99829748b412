// Resident code reads data marked installer-only.
#include "fixture.h"
#include "platform/sections.h"

volatile uint16_t Sink = 0;

InstallerData constinit uint16_t StartValue = 7;

InstallerCode void Prepare() {}
void RunResident() { Sink = StartValue; }
