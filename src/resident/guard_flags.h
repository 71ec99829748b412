// The guard flags: while any is set, the logger's INT 21h hook passes every
// call on unlogged. They are one dword, so that the hook tests them in one
// instruction.
#pragma once
#include <stdint.h>

#include "resident/guard_flags_layout.h"

struct GuardFlagsRecord {
  uint8_t BufferBusy;      // the log buffer or the log file is being written (a count: BufferWrite nests)
  uint8_t InsideLogger;    // a call is being logged
  uint8_t OwnDosCall;      // the program calls DOS (DosCall) or a watched service (OwnIntCall) for itself: a count, calls may nest
  uint8_t ManagerDosBusy;  // a popup runs in the DOS context
};

static_assert(sizeof(GuardFlagsRecord) == 4);
static_assert(__builtin_offsetof(GuardFlagsRecord, BufferBusy) == GUARD_BUFFER_BUSY);
static_assert(__builtin_offsetof(GuardFlagsRecord, InsideLogger) == GUARD_INSIDE_LOGGER);
static_assert(__builtin_offsetof(GuardFlagsRecord, OwnDosCall) == GUARD_OWN_DOS_CALL);
static_assert(__builtin_offsetof(GuardFlagsRecord, ManagerDosBusy) == GUARD_MANAGER_DOS_BUSY);

extern "C" GuardFlagsRecord GuardFlags;
