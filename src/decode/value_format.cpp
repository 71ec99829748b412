// Number and column formatting for log texts.
#include "decode/value_format.h"

#include "platform/sections.h"

static constexpr char HexDigits[] = "0123456789ABCDEF";
static constexpr char ErrorText[] = "ERR!";

// The decimal digits of `value`; with `grouped` a comma before every group of
// three digits but the first.
static void AppendDigits(CountedText& out, uint32_t value, bool grouped) {
  char digits[10];
  char* const end = digits + sizeof digits;
  char* first = end;
  do {
    *--first = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  const uint8_t count = static_cast<uint8_t>(end - first);
  if (!grouped) return AppendChars(out, first, count);
  for (uint8_t after = count; after != 0;) {
    AppendChar(out, *first++);
    if (--after != 0 && after % 3 == 0) AppendChar(out, ',');
  }
}

// Appends "-" for a negative value and returns its magnitude.
static uint32_t AppendSign(CountedText& out, int32_t value) {
  if (value >= 0) return static_cast<uint32_t>(value);
  AppendChar(out, '-');
  return 0u - static_cast<uint32_t>(value);
}

void FormatDecimal(CountedText& out, int32_t value) { FormatUnsigned(out, AppendSign(out, value)); }

void FormatUnsigned(CountedText& out, uint32_t value) { AppendDigits(out, value, false); }

static void AppendThousands(CountedText& out, uint32_t magnitude) { AppendDigits(out, magnitude, true); }

void FormatThousands(CountedText& out, int32_t value) { AppendThousands(out, AppendSign(out, value)); }

void FormatUnsignedThousands(CountedText& out, uint32_t value) { AppendThousands(out, value); }

void FormatHex(CountedText& out, int32_t value, uint8_t digits, char fill) {
  if (digits == 0 || digits > 8) {
    AppendText(out, ErrorText);
    return;
  }
  uint32_t shown = static_cast<uint16_t>(value);
  if (value > 0xFFFF) shown = static_cast<uint32_t>(value);
  char hex[8] = {};
  for (char* p = hex + sizeof hex; p != hex;) {
    *--p = HexDigits[shown & 0xF];
    shown >>= 4;
  }
  char* first = hex + sizeof hex - digits;
  for (char* p = first; p != hex + sizeof hex - 1 && *p == '0'; ++p) *p = fill;
  AppendChars(out, first, digits);
}

void FormatPadded(CountedText& out, uint16_t value, uint8_t width, char fill) {
  if (width == 0 || width > 15) {
    AppendText(out, ErrorText);
    return;
  }
  uint8_t count = 1;
  for (uint16_t rest = value; rest >= 10; rest = static_cast<uint16_t>(rest / 10)) ++count;
  if (width > count) AppendRepeated(out, fill, static_cast<uint8_t>(width - count));
  AppendDigits(out, value, false);
}

// The lowest `digits` hexadecimal digits, leading zeros kept: what FormatHex
// gives with fill "0", in the few steps every log line needs.
static void HexDigitsOf(CountedText& out, uint16_t value, uint8_t digits) {
  char hex[4];
  for (uint8_t i = digits; i != 0; value = static_cast<uint16_t>(value >> 4)) hex[--i] = HexDigits[value & 0xF];
  AppendChars(out, hex, digits);
}

void Hex2(CountedText& out, uint16_t value) { HexDigitsOf(out, value, 2); }
void Hex4(CountedText& out, uint16_t value) { HexDigitsOf(out, value, 4); }
// Every time and date column takes it several times: two digits directly.
void Pad2(CountedText& out, uint16_t value) {
  if (value >= 100) return FormatUnsigned(out, value);
  AppendChar(out, static_cast<char>('0' + value / 10));
  AppendChar(out, static_cast<char>('0' + value % 10));
}

void Pad2Fields(CountedText& out, const uint16_t* values, const char* separators) {
  for (;; ++values, ++separators) {
    Pad2(out, *values);
    if (*separators == '\0') return;
    AppendChar(out, *separators);
  }
}

// Only installing and configuring programs upper-case a whole text.
InstallerCode void UpperCaseText(CountedText& text) {
  char* chars = text.Chars();
  for (uint8_t i = 0; i != text.Length; ++i) chars[i] = UpperCaseChar(chars[i]);
}

void FitToWidth(CountedText& text, uint8_t width) {
  if (text.Length > width)
    text.Length = width;
  else
    AppendRepeated(text, ' ', static_cast<uint8_t>(width - text.Length));
}
