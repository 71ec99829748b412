// A resident part that uses only itself, and installer code in the same
// file that uses both parts.
#include "fixture.h"
#include "platform/cpu.h"
#include "platform/sections.h"
#include "shared/console.h"

extern "C" char _resident_end[];
volatile uint16_t Sink = 0;

// Resident, but only installer code reads it: reported, not refused.
// Volatile: no write anywhere, and the whole-program optimiser would put
// its value in place of the read.
constinit volatile uint16_t OnlyForInstaller = 5;

namespace {
alignas(16) ResidentStack uint8_t HookStack[64];  // its top is _resident_end
}  // namespace

InstallerCode void Prepare() {
  WriteLine(InstallerText("marked installer text"));
  WriteLine("plain literal");  // resident, used only here: reported
  Sink = OnlyForInstaller;
}

void RunResident() {
  Sink = Twice(NearOffset(HookStack + sizeof HookStack));  // stack top
  Sink = NearOffset(_resident_end);
}
