// The logged path of the INT 21h hook (dos_call_hook.S): LogDosCall on the
// logger's stack.
#include "capture/dos_call_hook.h"

#include "decode/log_dos_call.h"
#include "platform/interrupt_entry.h"
#include "resident/guard_flags.h"
#include "resident/vector_slots.h"

ResidentStack char LoggerStack[LoggerStackSize];

namespace {

InterruptResult LogCall(RegisterFrame& frame) {
  LogDosCall(frame);
  return InterruptResult::Return;
}

}  // namespace

extern "C" {
constinit InterruptEntryPoint DosLogPoint{&LogCall, LoggerStack + LoggerStackSize, &GuardFlags.InsideLogger,
                                          &VectorSlots[DosSlot].OldVector};
}
