// Who made a call: the caller and program columns of its line, and the
// ONLY filter, which logs only the calls of one program (and, with "+", of
// the programs it starts).
#pragma once
#include <stdint.h>

#include "capture/log_line.h"
#include "platform/register_frame.h"

constexpr uint8_t OnlyFilterLength = ProgramNameLength + 1;

// A program's name as the program column shows it, then "+" for the
// programs it starts too; empty: every program's calls are logged.
extern FixedText<OnlyFilterLength> OnlyFilter;

// Notes in CallOrigin who made the call of `frame`; the current PSP is read
// only when the program column or the filter needs it. False when the
// filter leaves the call out.
bool NoteCallOrigin(const RegisterFrame& frame);
