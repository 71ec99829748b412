// The INT 21h functions logged now, one bit each, so that DosCallHook
// decides with one bit test: bit AH % 8 of byte AH / 8. It is derived from
// LoggingOn, ReadWriteLogging and FunctionOptions; whoever changes one of
// those calls UpdateLoggedFunctions afterwards.
#pragma once
#include <stdint.h>

extern "C" uint8_t LoggedFunctions[32];

// Brings every bit in line with the settings: set if and only if LoggingOn,
// and for 3Fh and 40h ReadWriteLogging, for every other function Selected
// and Loggable. One store a byte, so that the hook sees each byte either
// before or after.
void UpdateLoggedFunctions();
