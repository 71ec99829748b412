// The monitors of the absolute disk services (INT 25h, 26h), the equipment
// list (INT 11h) and the memory size (INT 12h).
#pragma once

extern "C" {
void AbsoluteReadMonitor();
void AbsoluteWriteMonitor();
void EquipmentMonitor();
void MemorySizeMonitor();
}
