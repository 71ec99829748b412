// A DOS clock for native tests: answers INT 21h functions 2Ch and 2Ah with
// TestClock and leaves every other call as it was given.
#pragma once
#include <stdint.h>

#include "platform/register_frame.h"

void AnswerTestClock(uint8_t intNo, RegisterFrame& regs);
