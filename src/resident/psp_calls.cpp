// The PSP calls of the resident code under DOS 2.x.
#include "resident/psp_calls.h"

#include "platform/far_memory.h"

// The byte is put back as it was: an INT 24h handler may be running, with
// DOS's own mark in it.
uint16_t MarkedPspCall(bool set, uint16_t psp) {
  const uint8_t mark = PeekByte(CriticalErrorFlag);
  PokeByte(CriticalErrorFlag, 0xFF);
  if (set) DosSetPsp(psp);
  else psp = DosGetPsp();
  PokeByte(CriticalErrorFlag, mark);
  return psp;
}
