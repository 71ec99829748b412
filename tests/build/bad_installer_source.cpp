// Resident code reads a text of an installer-only source file.
#include "fixture.h"
#include "platform/sections.h"

volatile uint16_t Sink = 0;

InstallerCode void Prepare() {}
void RunResident() { Sink = static_cast<uint8_t>(InstallerBanner[0]); }
