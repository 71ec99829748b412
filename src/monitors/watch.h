// The watched interrupts of VUZ WATCH: up to WatchCount interrupts more,
// chosen at run time, each hooked through a slot of its own; their calls go
// into the same log as the DOS calls.
#pragma once
#include <stdint.h>

#include "capture/commands.h"
#include "platform/interrupt_entry.h"
#include "platform/register_frame.h"
#include "resident/vector_slot_layout.h"

constexpr uint8_t WatchCount = WATCH_COUNT;

extern "C" {
// The stubs the watch slots put into the vectors (watch_hook.S).
void WatchStubs();
// The call being logged as it was sent: its frame, of which AX to ES are shown.
extern RegisterFrame WatchSent;
// The address of the jump in the stub of the call being logged.
extern uint16_t WatchStub;
extern InterruptEntryPoint WatchCallPoint;
extern InterruptEntryPoint WatchLinePoint;
}

// The command entry's commands (capture/commands.h), AL in and out.
// Watch: hooks the interrupt through a free watch slot; an interrupt watched
// already is Done at once; NotAllowed when WatchRuleOf refuses it or its
// vector is nil, Full without a free slot.
void WatchCommand(RegisterFrame& frame, uint8_t);
// Unwatch: puts the vector back and frees the slot while the vector is still
// the watch's own; otherwise Refused, and the watch goes on.
void UnwatchCommand(RegisterFrame& frame, uint8_t);
// ReadWatch: watch AL (0 to 7): AL 1 when in use, BL its interrupt.
void ReadWatchCommand(RegisterFrame& frame, uint8_t);
