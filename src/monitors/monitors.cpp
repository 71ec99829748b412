// The monitors. The disk monitors log what the caller asks for and go on to
// DOS by a jump, which returns to the caller with its flags word left on the
// stack, as these services do; the equipment and memory-size monitors log
// what the BIOS answered.
#include "monitors/monitors.h"

#include "capture/call_origin.h"
#include "capture/dos_call_hook.h"
#include "capture/log_line.h"
#include "capture/resident_settings.h"
#include "decode/value_format.h"
#include "platform/interrupt_entry.h"
#include "resident/guard_flags.h"
#include "resident/vector_slots.h"

// LoggingOn and nobody writing the buffer; InsideLogger is the entry
// point's busy byte, so it was clear when the monitor was entered. Then
// the ONLY filter.
bool MayLog(const RegisterFrame& frame, Boolean own) {
  return ResidentSettings.LoggingOn && !GuardFlags.BufferBusy && own && NoteCallOrigin(frame);
}

// In# is the interrupt. These services have no function number: Fn# shows
// AH, as sent to INT 25h and 26h (and to a watched interrupt), and for INT
// 11h and 12h the high byte of the word the BIOS answered.
void AppendMonitorLine(LogLineRecord& record, uint8_t intNo, uint8_t ah) {
  record.InterruptNumber = intNo;
  record.FunctionNumber = ah;
  AppendLogLine(record, CallLineColumns());
}

namespace {

// INT 25h and 26h, in this order, as their switches follow one another.
constexpr const char* DiskOperations[] = {"Absolute Read       Disk ", "Absolute Write      Disk "};
static_assert(__builtin_offsetof(ResidentSettingsRecord, Int26Logging) ==
              __builtin_offsetof(ResidentSettingsRecord, Int25Logging) + 1);

InterruptResult DiskRequest(const RegisterFrame& frame, uint8_t intNo) {
  const uint8_t i = static_cast<uint8_t>(intNo - 0x25);
  if (MayLog(frame, (&ResidentSettings.Int25Logging)[i])) {
    LogLineRecord record;
    CountedText& line = record.Text;
    AppendText(line, DiskOperations[i]);
    FormatDecimal(line, frame.AL);
    AppendText(line, ", ");
    FormatDecimal(line, frame.CX);
    AppendText(line, " sectors, Sector $");
    Hex4(line, frame.DX);
    AppendMonitorLine(record, intNo, frame.AH);
  }
  return InterruptResult::Chain;
}

InterruptResult AbsoluteRead(RegisterFrame& frame) { return DiskRequest(frame, 0x25); }

InterruptResult AbsoluteWrite(RegisterFrame& frame) { return DiskRequest(frame, 0x26); }

void Kilobytes(CountedText& line, uint16_t ax) {
  FormatDecimal(line, ax);
  AppendChar(line, 'K');
}

// INT 11h and 12h, in this order: slots, switches and texts follow one another.
struct BiosMonitor {
  const char* Operation;
  void (*Value)(CountedText&, uint16_t);
};
constexpr BiosMonitor BiosMonitors[] = {{"Get Equipment List  -> AX=$", Hex4}, {"Get Normal Mem Size -> ", Kilobytes}};
static_assert(MEMORY_SIZE_SLOT == EQUIPMENT_SLOT + 1);
static_assert(__builtin_offsetof(ResidentSettingsRecord, Int12Logging) ==
              __builtin_offsetof(ResidentSettingsRecord, Int11Logging) + 1);

// The BIOS answers first; its AX is what the line shows.
InterruptResult AnswerAndLog(RegisterFrame& frame, uint8_t intNo) {
  const uint8_t i = static_cast<uint8_t>(intNo - 0x11);
  EmulateInterrupt(frame, VectorSlots[EQUIPMENT_SLOT + i].OldVector);
  if (MayLog(frame, (&ResidentSettings.Int11Logging)[i])) {
    LogLineRecord record;
    AppendText(record.Text, BiosMonitors[i].Operation);
    BiosMonitors[i].Value(record.Text, frame.AX);
    AppendMonitorLine(record, intNo, frame.AH);
  }
  return InterruptResult::Return;
}

InterruptResult Equipment(RegisterFrame& frame) { return AnswerAndLog(frame, 0x11); }

InterruptResult MemorySize(RegisterFrame& frame) { return AnswerAndLog(frame, 0x12); }

constexpr auto Stack = LoggerStack + LoggerStackSize;
uint8_t* const Busy = &GuardFlags.InsideLogger;

}  // namespace

extern "C" {
constinit InterruptEntryPoint AbsoluteReadMonitorPoint{&AbsoluteRead, Stack, Busy, &VectorSlots[ABSOLUTE_READ_SLOT].OldVector};
constinit InterruptEntryPoint AbsoluteWriteMonitorPoint{&AbsoluteWrite, Stack, Busy, &VectorSlots[ABSOLUTE_WRITE_SLOT].OldVector};
constinit InterruptEntryPoint EquipmentMonitorPoint{&Equipment, Stack, Busy, &VectorSlots[EQUIPMENT_SLOT].OldVector};
constinit InterruptEntryPoint MemorySizeMonitorPoint{&MemorySize, Stack, Busy, &VectorSlots[MEMORY_SIZE_SLOT].OldVector};
}
