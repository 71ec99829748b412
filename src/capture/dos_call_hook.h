// The logger's INT 21h hook and the stack its logging runs on.
#pragma once

#include "platform/sections.h"

constexpr unsigned LoggerStackSize = 4095;
extern char LoggerStack[LoggerStackSize];

extern "C" void DosCallHook();

// After an unload: the program of a call still being logged gets its own
// terminate address back, so that nothing points into the freed memory (the
// call may never come back, if a Ctrl-C handler of its program jumped away).
void ReleaseLoggedCall();
