// Cases of the number and column formatters, shared by the native tests and
// the 16-bit cross-check.
#pragma once
#include <stdint.h>

// Lists formatter calls with the exact text each must return, including the edges where a count is
// refused or digits are lost. One row type serves both numeric and text formatters; Op decides
// which fields count, and the unused ones hold zero or nullptr.
enum class Formatter : uint8_t { Decimal, Thousands, Hex, Padded, UpperCase, FitToWidth };

// Value, Count (digits or width) and Fill as the formatter takes them; Input
// is the text that UpperCase and FitToWidth work on.
struct FormatCase {
  Formatter Op;
  int32_t Value;
  // Hex accepts 1 to 8 digits and Padded a width of 1 to 15; outside that the result is "ERR!".
  // Hex cuts high digits (0x1AB in 2 gives AB), Padded never cuts (123 in 2 stays 123). FitToWidth
  // does both, cutting or adding blanks, and 0 gives an empty text.
  uint8_t Count;
  // Replaces leading zeros but not the last digit: 0 in four hex digits with a blank fill is "
  // 0".
  char Fill;
  const char* Input;
  const char* Expected;
};

// A negative Hex value keeps only its low 16 bits, so -1 in eight digits is 0000FFFF, while
// 0x12345678 keeps all 32. The lowest Decimal input is written as -2147483647 - 1 because
// 2147483648 does not fit an int32_t before the minus is applied.
inline constexpr FormatCase FormatCases[] = {
    {Formatter::Decimal, 0, 0, 0, nullptr, "0"},
    {Formatter::Decimal, -1, 0, 0, nullptr, "-1"},
    {Formatter::Decimal, 10, 0, 0, nullptr, "10"},
    {Formatter::Decimal, 65535, 0, 0, nullptr, "65535"},
    {Formatter::Decimal, 2147483647, 0, 0, nullptr, "2147483647"},
    {Formatter::Decimal, -2147483647 - 1, 0, 0, nullptr, "-2147483648"},

    {Formatter::Thousands, 0, 0, 0, nullptr, "0"},
    {Formatter::Thousands, 100, 0, 0, nullptr, "100"},
    {Formatter::Thousands, 999, 0, 0, nullptr, "999"},
    {Formatter::Thousands, 1000, 0, 0, nullptr, "1,000"},
    {Formatter::Thousands, 65535, 0, 0, nullptr, "65,535"},
    {Formatter::Thousands, 100000, 0, 0, nullptr, "100,000"},
    {Formatter::Thousands, 1000000, 0, 0, nullptr, "1,000,000"},
    {Formatter::Thousands, 2147483647, 0, 0, nullptr, "2,147,483,647"},
    {Formatter::Thousands, -1234, 0, 0, nullptr, "-1,234"},

    {Formatter::Hex, 0x1AB, 2, '0', nullptr, "AB"},
    {Formatter::Hex, 0x3D, 2, '0', nullptr, "3D"},
    {Formatter::Hex, 0, 4, '0', nullptr, "0000"},
    {Formatter::Hex, 0, 4, ' ', nullptr, "   0"},
    {Formatter::Hex, 0x10, 4, ' ', nullptr, "  10"},
    {Formatter::Hex, 0x1000, 4, ' ', nullptr, "1000"},
    {Formatter::Hex, 0x0A0B, 4, '*', nullptr, "*A0B"},
    {Formatter::Hex, 0, 1, ' ', nullptr, "0"},
    {Formatter::Hex, 0x10000, 8, '0', nullptr, "00010000"},
    {Formatter::Hex, 0x10002, 6, ' ', nullptr, " 10002"},
    {Formatter::Hex, 0xFFFF, 8, '0', nullptr, "0000FFFF"},
    {Formatter::Hex, 0x12345678, 8, ' ', nullptr, "12345678"},
    {Formatter::Hex, 0x12345678, 3, '0', nullptr, "678"},
    {Formatter::Hex, -1, 4, '0', nullptr, "FFFF"},
    {Formatter::Hex, -1, 8, '0', nullptr, "0000FFFF"},
    {Formatter::Hex, -0x10000, 8, ' ', nullptr, "       0"},
    {Formatter::Hex, 5, 0, '0', nullptr, "ERR!"},
    {Formatter::Hex, 5, 9, '0', nullptr, "ERR!"},

    {Formatter::Padded, 7, 2, '0', nullptr, "07"},
    {Formatter::Padded, 123, 2, '0', nullptr, "123"},
    {Formatter::Padded, 42, 1, '0', nullptr, "42"},
    {Formatter::Padded, 0, 15, ' ', nullptr, "              0"},
    {Formatter::Padded, 65535, 15, '*', nullptr, "**********65535"},
    {Formatter::Padded, 5, 0, '0', nullptr, "ERR!"},
    {Formatter::Padded, 5, 16, '0', nullptr, "ERR!"},

    {Formatter::UpperCase, 0, 0, 0, "c:\\temp\\abc.txt", "C:\\TEMP\\ABC.TXT"},
    {Formatter::UpperCase, 0, 0, 0, "`az{@AZ\x82\xE4", "`AZ{@AZ\x82\xE4"},
    {Formatter::UpperCase, 0, 0, 0, "", ""},

    {Formatter::FitToWidth, 0, 5, 0, "abc", "abc  "},
    {Formatter::FitToWidth, 0, 3, 0, "abcdef", "abc"},
    {Formatter::FitToWidth, 0, 3, 0, "abc", "abc"},
    {Formatter::FitToWidth, 0, 2, 0, "", "  "},
    {Formatter::FitToWidth, 0, 0, 0, "abc", ""},
};
