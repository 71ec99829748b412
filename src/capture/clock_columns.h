// The time and date columns of a log line, from DOS's clock.
#pragma once

#include "decode/counted_text.h"

// Appends hh:mm:ss.hh (INT 21h function 2Ch; while DOS is busy, the time
// it last gave).
void FormatTimeColumn(CountedText& out);

// Appends mm/dd/yy (INT 21h function 2Ah; while DOS is busy, the date it
// last gave).
void FormatDateColumn(CountedText& out);
