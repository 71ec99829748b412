// Number and column formatting for log texts. Every formatter appends its
// result to the text it is given.
#pragma once
#include <stdint.h>

#include "decode/counted_text.h"

// Decimal digits, "-" in front of a negative value.
void FormatDecimal(CountedText& out, int32_t value);

// The decimal digits of a value taken as unsigned (0 to 4294967295).
void FormatUnsigned(CountedText& out, uint32_t value);

// Decimal digits in groups of three separated by commas; a negative value
// gets "-" in front of its grouped magnitude.
void FormatThousands(CountedText& out, int32_t value);

// The same for a value taken as unsigned (0 to 4,294,967,295).
void FormatUnsignedThousands(CountedText& out, uint32_t value);

// `digits` (1 to 8) upper-case hexadecimal digits, the lowest of the value;
// the upper four come from the value's high word only when the value is above
// FFFFh. Leading zeros but the last become `fill`. "ERR!" for other counts.
void FormatHex(CountedText& out, int32_t value, uint8_t digits, char fill);

// Decimal digits with `fill` in front up to `width` (1 to 15), never cut.
// "ERR!" for other widths.
void FormatPadded(CountedText& out, uint16_t value, uint8_t width, char fill);

// The shorthands of the log texts: two or four hexadecimal digits with
// leading zeros, two decimal digits with a leading zero.
void Hex2(CountedText& out, uint16_t value);
void Hex4(CountedText& out, uint16_t value);
void Pad2(CountedText& out, uint16_t value);

// Pad2 of each value, with the separator characters between them (one fewer
// than values), as in hh:mm:ss.hh.
void Pad2Fields(CountedText& out, const uint16_t* values, const char* separators);

// A year as every date of a log line shows it: its last two digits (modulo
// 100), so 1991 gives 91 and 2007 gives 7, which pad2 makes 07.
constexpr uint16_t TwoDigitYear(uint16_t year) { return year % 100; }

// Only "a" to "z" change.
constexpr char UpperCaseChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
void UpperCaseText(CountedText& text);

// Cuts the text to `width` characters or pads it with blanks up to `width`
// (no further than its capacity).
void FitToWidth(CountedText& text, uint8_t width);
