// Helpers of the native tests.
#include "test_support.h"

#include <cstdio>

// Prints a zero-terminated text in quotes, byte by byte, so that a CR shows as \x0D.
void PrintExpected(const char* expected, std::ostream* os) {
  *os << '"';
  for (const char* p = expected; *p != '\0'; ++p) {
    // Unsigned, so bytes from 80h up give two hex digits.
    const auto c = static_cast<unsigned char>(*p);
    if (c >= 0x20 && c <= 0x7E) {
      *os << *p;
    } else {
      char escape[5] = {};
      std::snprintf(escape, sizeof escape, "\\x%02X", c);
      *os << escape;
    }
  }
  *os << '"';
}
