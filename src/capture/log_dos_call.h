// The logger of one DOS call: performs it on the caller's behalf and writes
// its line, the Operation column and the Information column.
#pragma once

#include "platform/register_frame.h"

// `frame` holds the caller's registers (a near copy on our stack); on return
// the call has been made through the previous INT 21h handler and the frame
// holds what it returned. A call that comes back with CF set gives no line
// unless FailedCallLogging is on; then the line's ninth character is "*".
// At most one line goes to AppendLogLine. The call runs with interrupts off,
// as the INT 21h hook was entered.
// Only for functions whose FunctionOptions entry is Loggable: the DOS call
// hook passes every other one on unlogged, so the line always begins with
// the function's name.
void LogDosCall(RegisterFrame& frame);
