// The time and date columns of a log line, from DOS's clock.
#include "capture/clock_columns.h"

#include "decode/value_decoders.h"
#include "decode/value_format.h"
#include "platform/int_call.h"

void FormatTimeColumn(CountedText& out) {
  RegisterFrame regs = ServiceFrame(0x2C00);
  DosCall(regs);
  FormatTimeRegs(out, regs);
}

void FormatDateColumn(CountedText& out) {
  RegisterFrame regs = ServiceFrame(0x2A00);
  DosCall(regs);
  const uint16_t fields[] = {regs.DH, regs.DL, static_cast<uint16_t>(regs.CX % 100)};
  Pad2Fields(out, fields, "//");
}
