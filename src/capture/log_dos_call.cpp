// Performing and logging one DOS call.
#include "capture/log_dos_call.h"

#include "capture/log_line.h"
#include "capture/resident_settings.h"
#include "decode/function_names.h"
#include "decode/information.h"
#include "decode/value_format.h"
#include "resident/vector_slots.h"

// The column the failure mark replaces: the ninth character of the line,
// before the number columns are put in front of it.
constexpr uint8_t FailureMarkColumn = 8;

void LogDosCall(RegisterFrame& frame) {
  const RegisterFrame SentRegisters = frame;
  EmulateInterrupt(frame, PreviousDosVector());
  const bool failed = CallFailed(frame);
  // A failed call that is not to be logged ends here, before any text is
  // built or DOS asked for its error code.
  if (failed && !ResidentSettings.FailedCallLogging) return;
  LogLineRecord record;
  CountedText& line = record.Text;
  FunctionName(line, SentRegisters.AH, SentRegisters.AL);
  FitToWidth(line, OperationColumnWidth);
  AppendInformation(SentRegisters, frame, line);
  if (failed) line.Chars()[FailureMarkColumn] = '*';
  record.InterruptNumber = 0x21;
  record.FunctionNumber = SentRegisters.AH;
  AppendLogLine(record, CallLineColumns());
}
