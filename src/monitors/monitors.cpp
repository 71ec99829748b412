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

void LogDiskRequest(const RegisterFrame& frame, const char* operation, uint8_t intNo) {
  LogLineRecord record;
  CountedText& line = record.Text;
  AppendText(line, operation);
  FormatDecimal(line, frame.AL);
  AppendText(line, ", ");
  FormatDecimal(line, frame.CX);
  AppendText(line, " sectors, Sector $");
  Hex4(line, frame.DX);
  AppendMonitorLine(record, intNo, frame.AH);
}

InterruptResult AbsoluteRead(RegisterFrame& frame) {
  if (MayLog(frame, ResidentSettings.Int25Logging)) LogDiskRequest(frame, "Absolute Read       Disk ", 0x25);
  return InterruptResult::Chain;
}

InterruptResult AbsoluteWrite(RegisterFrame& frame) {
  if (MayLog(frame, ResidentSettings.Int26Logging)) LogDiskRequest(frame, "Absolute Write      Disk ", 0x26);
  return InterruptResult::Chain;
}

// INT 11h and 12h: the BIOS answers first; its AX is what the line shows.
InterruptResult AnswerAndLog(RegisterFrame& frame, uint8_t slot, Boolean own, uint8_t intNo, const char* operation,
                             void (*value)(CountedText&, uint16_t)) {
  EmulateInterrupt(frame, VectorSlots[slot].OldVector);
  if (MayLog(frame, own)) {
    LogLineRecord record;
    AppendText(record.Text, operation);
    value(record.Text, frame.AX);
    AppendMonitorLine(record, intNo, frame.AH);
  }
  return InterruptResult::Return;
}

void Kilobytes(CountedText& line, uint16_t ax) {
  FormatDecimal(line, ax);
  AppendChar(line, 'K');
}

InterruptResult Equipment(RegisterFrame& frame) {
  return AnswerAndLog(frame, EQUIPMENT_SLOT, ResidentSettings.Int11Logging, 0x11, "Get Equipment List  -> AX=$", Hex4);
}

InterruptResult MemorySize(RegisterFrame& frame) {
  return AnswerAndLog(frame, MEMORY_SIZE_SLOT, ResidentSettings.Int12Logging, 0x12, "Get Normal Mem Size -> ", Kilobytes);
}

constexpr auto Stack = LoggerStack + LoggerStackSize;
uint8_t* const Busy = &GuardFlags.InsideLogger;

}  // namespace

extern "C" {
constinit InterruptEntryPoint AbsoluteReadMonitorPoint{&AbsoluteRead, Stack, Busy, &VectorSlots[ABSOLUTE_READ_SLOT].OldVector};
constinit InterruptEntryPoint AbsoluteWriteMonitorPoint{&AbsoluteWrite, Stack, Busy, &VectorSlots[ABSOLUTE_WRITE_SLOT].OldVector};
constinit InterruptEntryPoint EquipmentMonitorPoint{&Equipment, Stack, Busy, &VectorSlots[EQUIPMENT_SLOT].OldVector};
constinit InterruptEntryPoint MemorySizeMonitorPoint{&MemorySize, Stack, Busy, &VectorSlots[MEMORY_SIZE_SLOT].OldVector};
}
