// The logged path of the INT 21h hook (dos_call_hook.S): LogDosCall on the
// logger's stack.
#include "capture/dos_call_hook.h"

#include "capture/call_origin.h"
#include "capture/log_dos_call.h"
#include "platform/data_areas.h"
#include "platform/interrupt_entry.h"
#include "resident/guard_flags.h"
#include "resident/psp_calls.h"
#include "resident/vector_slots.h"

ResidentStack char LoggerStack[LoggerStackSize];

extern "C" {
// Where DOS goes when it ends the program of a call being logged, and where
// it would have gone (the program's own terminate address).
void AbandonedCall();
constinit FarPtr AbandonedCallReturn = {0, 0};
constinit FarPtr AbandonedCallAt = {0, 0};  // the PSP's terminate address meanwhile; nil when none
}

void GuardTerminate(uint16_t psp) {
  const FarPtr terminate = PspAddress(psp, PspField::TerminateAddress);
  AbandonedCallReturn = PeekFarPtr(terminate);
  AbandonedCallAt = terminate;
  PokeFarPtr(terminate, OwnHandler(AbandonedCall));
}

[[gnu::noinline]] void ReleaseTerminate() {
  PokeFarPtr(AbandonedCallAt, AbandonedCallReturn);
  AbandonedCallAt = FarPtr{0, 0};
}

namespace {

// Functions that copy the PSP (26h, 55h) would copy the guarded terminate
// address too. A call the ONLY filter leaves out goes on to DOS as if not
// selected.
InterruptResult LogCall(RegisterFrame& frame) {
  if (!NoteCallOrigin(frame)) return InterruptResult::Chain;
  if (frame.AH == 0x26 || frame.AH == 0x55) {
    LogDosCall(frame);
    return InterruptResult::Return;
  }
  GuardTerminate(GetPspAnyTime());
  LogDosCall(frame);
  ReleaseTerminate();
  return InterruptResult::Return;
}

}  // namespace

void ReleaseLoggedCall() {
  if (!IsNil(AbandonedCallAt)) ReleaseTerminate();
}

extern "C" {
constinit InterruptEntryPoint DosLogPoint{&LogCall, LoggerStack + LoggerStackSize, &GuardFlags.InsideLogger,
                                          &VectorSlots[DOS_SLOT].OldVector};
}
