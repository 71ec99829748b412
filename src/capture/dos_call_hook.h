// The logger's INT 21h hook and the stack its logging runs on.
#pragma once
#include <stdint.h>

#include "platform/sections.h"

constexpr unsigned LoggerStackSize = 4095;
extern char LoggerStack[LoggerStackSize];

extern "C" void DosCallHook();

// A call can end its program instead of coming back (Ctrl-C, the answer
// "abort" to a critical error, or a handler that ends it with 4Ch or 31h):
// DOS then goes on at the program's terminate address. GuardTerminate puts
// AbandonedCall there in the PSP given (the current one), which frees the
// logger (InsideLogger, OwnDosCall) and goes on to the program's own;
// ReleaseTerminate, when the call came back, puts the program's own back.
// For the call holding InsideLogger.
void GuardTerminate(uint16_t psp);
void ReleaseTerminate();

// After an unload: the program of a call still being logged gets its own
// terminate address back, so that nothing points into the freed memory (the
// call may never come back, if a Ctrl-C handler of its program jumped away).
void ReleaseLoggedCall();
