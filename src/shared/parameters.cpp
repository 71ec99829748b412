// Matching the parameters of a command line.
#include "shared/parameters.h"

#include "decode/value_format.h"

bool IsKeyword(const CountedText& text, uint8_t from, const char* keyword) {
  uint8_t i = 0;
  for (; keyword[i] != '\0'; ++i)
    if (from + i >= text.Length || UpperCaseChar(text.Chars()[from + i]) != keyword[i]) return false;
  return from + i == text.Length;
}
