// What the resident manager knows about the machine and DOS, and the state
// its interrupt handlers share. Plain data: the handlers in assembly read
// it by name.
#pragma once
#include <stdint.h>

#include "platform/far_memory.h"
#include "resident/busy_flags.h"

extern "C" {

// One bit per watched service in progress (BUSY_* in busy_flags.h); no popup
// starts while any is set.
extern uint16_t BusyFlags;

// Captured at start-up.
extern FarPtr InDosFlag;           // the DOS InDOS byte
extern FarPtr CriticalErrorFlag;   // the DOS critical-error byte, or InDosFlag
extern uint8_t CriticalFlagKnown;  // 0 when CriticalErrorFlag fell back to InDosFlag
extern FarPtr CurrentPspWord;      // the current PSP in DOS's swappable data area; nil when not known
extern uint8_t FailSupported;      // INT 24h may answer "fail" (0 under DOS 2.x)
extern uint8_t EnhancedKeyboard;
extern uint8_t MousePresent;
extern uint16_t DosVersion;        // major << 8 | minor
extern FarPtr ProgramDta;
extern uint16_t ProgramPsp;

extern uint8_t ManagerInstalled;
extern uint8_t IsResident;
}
