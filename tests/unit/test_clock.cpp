// A DOS clock for native tests.
#include "test_clock.h"

#include "cases/case_runner.h"
#include "cases/log_line_cases.h"

void AnswerTestClock(uint8_t intNo, RegisterFrame& regs) {
  if (intNo != 0x21) return;
  if (regs.AH == 0x2C) {
    regs.CX = TestClock.TimeCX;
    regs.DX = TestClock.TimeDX;
  } else if (regs.AH == 0x2A) {
    regs.AL = TestClock.DateAL;
    regs.CX = TestClock.DateCX;
    regs.DX = TestClock.DateDX;
  } else if (regs.AH == 0x59) {
    regs.AX = TestExtendedError;
  } else if (regs.AH == 0x2F) {
    regs.ES = TestDta.Segment;
    regs.BX = TestDta.Offset;
  }
}
