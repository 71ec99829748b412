// Running a dispatched popup: on its own stack, and for a popup that calls
// DOS inside a DOS context of its own.
#pragma once
#include <stdint.h>

#include "platform/far_memory.h"
#include "resident/dos_context_layout.h"
#include "resident/popups.h"

extern "C" {
// The interrupted program's vectors of 1Bh, 21h, 23h and 24h while a popup
// runs in the DOS context; put back when it ends.
extern FarPtr ForegroundVectors[4];
// 0, or 150 + the DOS critical-error code met by the current DOS call.
extern uint8_t PopupErrorCode;

// Leaves the running popup routine at once, from any depth, as if it had
// returned; a DOS context is torn down as usual.
[[noreturn]] void AbandonPopup();
}

constexpr uint8_t CriticalErrorBase = CRITICAL_ERROR_BASE;

// The ForegroundVectors entry of 1Bh, 21h, 23h or 24h; nil for any other.
FarPtr GetForegroundVector(uint8_t intNo);
// Changes what the tear-down puts back; ignored for other numbers.
void SetForegroundVector(uint8_t intNo, FarPtr vector);
// True while a popup routine runs (AbandonPopup has somewhere to go).
bool InsidePopup();

// While it lives, Ctrl-C and critical errors cannot end the calling process
// in the middle of resident work done for it outside a popup: INT 23h does
// nothing and INT 24h fails the call, as in a DOS context. The caller's
// handlers are back when it goes.
class ShieldFromTermination {
 public:
  ShieldFromTermination();
  ~ShieldFromTermination();

 private:
  FarPtr kept_[2];  // INT 23h and 24h
};
