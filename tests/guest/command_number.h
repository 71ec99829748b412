// The decimal digits on a guest program's command line, read as one number.
#pragma once
#include <stdint.h>

#include "platform/cpu.h"
#include "platform/far_memory.h"

// 0 when the command line has no digit; other characters are skipped.
inline uint16_t CommandLineNumber() {
  constexpr uint16_t CommandTail = 0x0080;
  uint16_t number = 0;
  const uint8_t length = PeekByte(MakeFarPtr(OwnSegment(), CommandTail));
  for (uint8_t i = 1; i <= length; ++i) {
    const uint8_t c = PeekByte(MakeFarPtr(OwnSegment(), static_cast<uint16_t>(CommandTail + i)));
    if (c >= '0' && c <= '9') number = static_cast<uint16_t>(number * 10 + (c - '0'));
  }
  return number;
}
