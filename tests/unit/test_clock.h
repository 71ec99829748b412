// A DOS clock for native tests: answers INT 21h functions 2Ch and 2Ah with
// TestClock, 59h and 2Fh with TestExtendedError and TestDta (case_runner.h),
// and leaves every other call as it was given.
#pragma once
#include <stdint.h>

#include "platform/far_memory.h"
#include "platform/register_frame.h"

void AnswerTestClock(uint8_t intNo, RegisterFrame& regs);

// The previous DOS handler for native tests: gives back the registers and CF
// of TestAnswer (case_runner.h).
void AnswerTestCall(FarPtr handler, RegisterFrame& regs);
