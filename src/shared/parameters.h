// The parameters of the program's command line (the PSP's command tail),
// one after another, each cut to 80 characters.
#pragma once
#include <stdint.h>

#include "decode/counted_text.h"
#include "platform/cpu.h"
#include "platform/data_areas.h"
#include "platform/far_memory.h"

constexpr uint8_t MaxParameter = 80;

// The characters of `text` from `from` on are `keyword` (upper case), in
// either case.
bool IsKeyword(const CountedText& text, uint8_t from, const char* keyword);

class Parameters {
 public:
  Parameters() : length_(PeekByte(Tail(0))) {}

  // The next parameter; false after the last.
  bool Next(FixedText<MaxParameter>& parameter) {
    ClearText(parameter);
    while (at_ < length_ && IsBlank(Char(at_))) ++at_;
    while (at_ < length_ && !IsBlank(Char(at_))) AppendChar(parameter, Char(at_++));
    return parameter.Length != 0;
  }

 private:
  static FarPtr Tail(uint8_t i) { return PspAddress(OwnSegment(), PspField::CommandTail, i); }
  static bool IsBlank(char c) { return c == ' ' || c == '\t'; }
  char Char(uint8_t i) const { return static_cast<char>(PeekByte(Tail(static_cast<uint8_t>(i + 1)))); }

  uint8_t length_;
  uint8_t at_ = 0;
};
