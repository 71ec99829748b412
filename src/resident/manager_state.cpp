// The resident manager's shared state, with its start values.
#include "resident/manager_state.h"

extern "C" {
constinit uint16_t BusyFlags = 0;
constinit FarPtr InDosFlag = {0, 0};
constinit FarPtr CriticalErrorFlag = {0, 0};
constinit uint8_t CriticalFlagKnown = 1;
constinit FarPtr CurrentPspWord = {0, 0};
constinit uint8_t FailSupported = 1;
constinit uint8_t EnhancedKeyboard = 0;
// While this is 0, popups run without the INT 33h calls that hide and show the cursor.
constinit uint8_t MousePresent = 0;
// Until set, 0 compares below 030Ah (3.10), so a DOS context neither saves nor restores the
// extended error.
constinit uint16_t DosVersion = 0;
constinit FarPtr ProgramDta = {0, 0};
constinit uint16_t ProgramPsp = 0;
constinit uint8_t ManagerInstalled = 0;
constinit uint8_t IsResident = 0;
}
