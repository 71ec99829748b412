// The module chain. Each resident manager answers the INT 16h chain queries
// (see keyboard.S) while registered, so the newest registered one answers,
// and its record heads the chain.
#include "resident/module_chain.h"

extern "C" {
constinit ModuleRecord OwnModule = {};
constinit uint8_t ModuleRegistered = 0;
void DefaultEntry();  // an IRET
}

asm(".section .text.DefaultEntry, \"ax\"\n"
    ".globl DefaultEntry\n"
    "DefaultEntry: iretw\n"
    ".previous");

void UnregisterModule() {
  if (!ModuleRegistered) return;
  if (!IsNil(OwnModule.Next)) PokeFarPtr(FarAdvance(OwnModule.Next, ModulePrevOffset), OwnModule.Prev);
  if (!IsNil(OwnModule.Prev)) PokeFarPtr(FarAdvance(OwnModule.Prev, ModuleNextOffset), OwnModule.Next);
  ModuleRegistered = 0;
}
