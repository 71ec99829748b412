// The switches and counters of the resident copy, shared by every handler.
#pragma once
#include <stdint.h>

// A Boolean byte: 0 is false, any other value true; 1 is stored for true.
// Kept as a plain byte because the command entry stores whatever byte it is
// given.
using Boolean = uint8_t;

struct ResidentSettingsRecord {
  Boolean ShowTime = 0;
  Boolean ShowDate = 0;
  Boolean LoggingOn = 0;
  Boolean ReadWriteLogging = 0;
  Boolean FailedCallLogging = 0;
  Boolean SoundOn = 1;
  Boolean ShowInterruptNumber = 1;
  Boolean ShowFunctionNumber = 1;
  Boolean Int11Logging = 1;
  Boolean Int12Logging = 1;
  Boolean Int25Logging = 1;
  Boolean Int26Logging = 1;
  uint16_t RepeatLimit = 3;  // alike lines kept before folding; 0: no folding
  Boolean ShowCaller = 0;   // the caller column: where the INT instruction is
  Boolean ShowProgram = 0;  // the program column: whose PSP is current
};

extern ResidentSettingsRecord ResidentSettings;
