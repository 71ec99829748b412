// Messages of the installing program on standard output.
#pragma once
#include <stdint.h>

#include "decode/counted_text.h"

void WriteText(const char* text, uint16_t length);

// A NUL-terminated text; and the same with a line end (CR LF).
void WriteString(const char* text);
void WriteLine(const char* text);
void WriteCounted(const CountedText& text);
void EndLine();
