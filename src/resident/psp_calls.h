// Getting and setting the current PSP from the resident code, which may run
// while DOS is inside a call of its own.
#pragma once
#include <stdint.h>

#include "platform/dos_services.h"
#include "resident/manager_state.h"

// DOS 2.x serves 50h and 51h on its I/O stack, which a waiting console
// function (and so an INT 28h handler) is using: this makes the call with
// the critical-error byte raised, so that DOS takes its auxiliary stack.
uint16_t MarkedPspCall(bool set, uint16_t psp);

// 51h and 50h, safe at any moment: DOS 3 and later serve them on the
// caller's stack, so there they cost no more than the plain call.
inline uint16_t GetPspAnyTime() {
  if (__builtin_expect(FailSupported == 0, 0)) return MarkedPspCall(false, 0);
  return DosGetPsp();
}

// The current PSP, read from DOS's swappable data area where it is known,
// else by 51h.
inline uint16_t ReadCurrentPsp() {
  if (CurrentPspWord.Segment != 0) return PeekWord(CurrentPspWord);
  return GetPspAnyTime();
}

inline void SetPspAnyTime(uint16_t psp) {
  if (__builtin_expect(FailSupported == 0, 0)) {
    MarkedPspCall(true, psp);
    return;
  }
  DosSetPsp(psp);
}
