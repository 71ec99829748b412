// The monitors of the absolute disk services (INT 25h, 26h), the equipment
// list (INT 11h) and the memory size (INT 12h).
#pragma once
#include <stdint.h>

#include "capture/log_line.h"
#include "capture/resident_settings.h"
#include "platform/register_frame.h"

extern "C" {
void AbsoluteReadMonitor();
void AbsoluteWriteMonitor();
void EquipmentMonitor();
void MemorySizeMonitor();
}

// LoggingOn, nobody writing the buffer, the monitor's own switch, and the
// ONLY filter (which notes who made the call of `frame`).
bool MayLog(const RegisterFrame& frame, Boolean own);
// Stores a monitor's line: In# the interrupt, Fn# `ah`.
void AppendMonitorLine(LogLineRecord& record, uint8_t intNo, uint8_t ah);
