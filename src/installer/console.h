// Messages of the installing program on standard output.
#pragma once
#include <stdint.h>

void WriteText(const char* text, uint16_t length);

// Writes a NUL-terminated text and a line end (CR LF).
void WriteLine(const char* text);
