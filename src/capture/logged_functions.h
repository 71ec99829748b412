// The INT 21h functions logged now, one bit each, so that DosCallHook
// decides with one bit test: bit AH % 8 of byte AH / 8. It is derived from
// LoggingOn, ReadWriteLogging and FunctionOptions; whoever changes one of
// those calls UpdateLoggedFunction or UpdateLoggedFunctions afterwards.
#pragma once
#include <stdint.h>

extern "C" uint8_t LoggedFunctions[32];

// Brings the bit of one function in line with the settings: set if and only
// if LoggingOn, and for 3Fh and 40h ReadWriteLogging, for every other
// function Selected and Loggable. One store, so that the hook sees the byte
// either before or after.
void UpdateLoggedFunction(uint8_t function);

// All 256 bits, for a change of LoggingOn or ReadWriteLogging.
void UpdateLoggedFunctions();
