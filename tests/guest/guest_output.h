// Standard output for guest programs: text and hexadecimal words through DOS.
#pragma once
#include <stdint.h>

#include "platform/register_frame.h"

void Write(const char* text);
void WriteHex(uint16_t value);
// One line per call: "<name> cf=<0|1> ax=<hex>".
void Report(const char* name, const RegisterFrame& regs);
