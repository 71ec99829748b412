// A resident stack that takes the resident part over its budget.
#include "fixture.h"
#include "platform/cpu.h"
#include "platform/sections.h"

volatile uint16_t Sink = 0;

ResidentStack uint8_t HugeStack[40 * 1024];

InstallerCode void Prepare() {}
void RunResident() { Sink = NearOffset(HugeStack + sizeof HugeStack); }
