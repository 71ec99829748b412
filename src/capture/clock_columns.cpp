// The time and date columns of a log line, from DOS's clock.
#include "capture/clock_columns.h"

#include "decode/value_format.h"
#include "platform/int_call.h"
#ifdef VUZ_TARGET_DOS
#include "resident/manager_state.h"
#endif

namespace {

// CX and DX as 2Ch and 2Ah last gave them.
constinit uint16_t LastTime[2] = {};
constinit uint16_t LastDate[2] = {};

// The clock is read through DOS only while DOS may be called: a line made
// while DOS is busy (by an interrupt handler in the middle of a DOS call, or
// by a critical-error handler) shows the time and date last read.
bool DosBusy() {
#ifdef VUZ_TARGET_DOS
  return PeekByte(InDosFlag) != 0 || PeekByte(CriticalErrorFlag) != 0;
#else
  return false;
#endif
}

void ReadClock(uint16_t ax, uint16_t (&last)[2]) {
  if (DosBusy()) return;
  RegisterFrame regs = ServiceFrame(ax);
  DosCall(regs);
  last[0] = regs.CX;
  last[1] = regs.DX;
}

uint16_t High(uint16_t word) { return word >> 8; }
uint16_t Low(uint16_t word) { return word & 0xFF; }

}  // namespace

void FormatTimeColumn(CountedText& out) {
  ReadClock(0x2C00, LastTime);
  const uint16_t fields[] = {High(LastTime[0]), Low(LastTime[0]), High(LastTime[1]), Low(LastTime[1])};
  Pad2Fields(out, fields, "::.");
}

void FormatDateColumn(CountedText& out) {
  ReadClock(0x2A00, LastDate);
  const uint16_t fields[] = {High(LastDate[1]), Low(LastDate[1]), TwoDigitYear(LastDate[0])};
  Pad2Fields(out, fields, "//");
}
