// Hexadecimal numbers in the testbed's messages.
#pragma once
#include <cstdio>
#include <string>

namespace testbed {

inline std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

}  // namespace testbed
