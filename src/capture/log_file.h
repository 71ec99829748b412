// The log file: the flush popup that appends the buffer to it, the heading
// that opens each session, and clearing it.
#pragma once
#include <stdint.h>

#include "decode/counted_text.h"
#include "platform/register_frame.h"

constexpr uint8_t MaxLogFileName = 79;
constexpr uint16_t FlushRequestTicks = 18;

extern "C" {
extern FixedText<MaxLogFileName> LogFileName;  // upper case, as the installer chose it
extern uint8_t AppendMode;    // the installer appends to an existing file
extern uint8_t FlushPopupNo;  // the flush popup's handle
}

// LogFileName with a NUL, for DOS.
struct NulLogFileName {
  NulLogFileName();
  char Chars[MaxLogFileName + 1];
};

// Popup routines (the argument is the interrupted registers, not used).
void FlushLogBuffer(RegisterFrame& interrupted);
void ClearLogFile(RegisterFrame& interrupted);

// Writes the pending lines, then the notices of what is still untold, as the
// copy leaves memory; gives the lines that did not reach the file.
uint32_t FlushBeforeLeaving();

// Puts the heading into the buffer: the session box when appending, then
// the box with the titles of the columns a call line has; its own lines
// have no columns.
void WriteSessionHeader();
