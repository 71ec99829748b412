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

// As CallHandler: IP, CS and the high byte of the flags stay as they were.
void AnswerTestCall(FarPtr, RegisterFrame& regs) {
  const RegisterFrame& answer = TestAnswer;
  regs.AX = answer.AX;
  regs.BX = answer.BX;
  regs.CX = answer.CX;
  regs.DX = answer.DX;
  regs.SI = answer.SI;
  regs.DI = answer.DI;
  regs.BP = answer.BP;
  regs.DS = answer.DS;
  regs.ES = answer.ES;
  regs.Flags = static_cast<uint16_t>((regs.Flags & 0xFF00) | (answer.Flags & CarryFlag));
}
