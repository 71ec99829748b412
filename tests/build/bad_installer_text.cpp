// Resident code keeps a pointer to a text marked installer-only.
#include "fixture.h"
#include "platform/cpu.h"
#include "platform/sections.h"

volatile uint16_t Sink = 0;

InstallerCode void Prepare() {}
void RunResident() { Sink = NearOffset(InstallerText("gone once resident")); }
