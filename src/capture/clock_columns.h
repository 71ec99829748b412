// The time and date columns of a log line, from DOS's clock.
#pragma once

#include "decode/counted_text.h"

// Appends hh:mm:ss.hh (INT 21h function 2Ch).
void FormatTimeColumn(CountedText& out);

// Appends mm/dd/yy (INT 21h function 2Ah).
void FormatDateColumn(CountedText& out);
