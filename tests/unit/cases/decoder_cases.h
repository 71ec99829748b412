// Cases of the value decoders, on register values and on small fixtures of
// caller memory; shared by the native tests and the 16-bit cross-check.
#pragma once
#include <stdint.h>

// Pairs decoder inputs with the exact text each decoder has to return. A row's Op names the
// decoder and settles how the other fields are read: ValueCase passes up to three register words,
// while MemoryCase passes bytes to be laid in memory. Bytes turns a string literal into a counted
// Fixture, and the macros join literals into whole FCB layouts. The rows are constants with no
// shared state, so they can run in any order.
enum class ValueDecoder : uint8_t {
  // Bits 0 to 5 print as R, H, S, V, D, A, with a blank for a clear bit. Higher bits are ignored,
  // so 0xFFC4 shows S alone.
  Attributes,     // A
  // Only 0, 1 and 2 have names; another value prints as an unsigned word, 0xFFFF as 65535.
  AllocStrategy,  // A
  // The weekday comes from the low byte of A, not from the date: 0x2A06 gives Sat, and 7 drops the
  // name and its space. C holds month and day, so 0x0C05 is Dec 05. A month without a name prints
  // as an unpadded number, as in 13/05/91.
  DateWithDay,    // AX = A, CX = B, DX = C
  // Ignores the weekday in A. The day is not range checked (0xFF prints 255), and year 65535
  // prints as 35.
  Date,           // AX = A, CX = B, DX = C
  Time,           // CX = B, DX = C
  Country,        // A
  // Date word: year since 1980 in bits 9-15, month in 5-8, day in 0-4. 0x1723 splits into 11, 9
  // and 3, hence 09/03/91. Time word: hour, minute, then seconds halved, so a field of 29 prints
  // 58 and 31 prints 62.
  FileDateTime,   // date A, time B
  // Tab, linefeed, carriage return and space have names. Other codes up to 0x1A print as Ctrl- and
  // the code plus 0x40; from 0x1B on the raw byte is printed.
  Character,      // A
  // The letter is 0x40 plus the number, without a check against Z: 0xBF gives the byte 0xFF.
  Drive,          // A
};

struct ValueCase {
  ValueDecoder Op;
  uint16_t A;
  uint16_t B;
  uint16_t C;
  const char* Expected;
};

inline constexpr ValueCase ValueCases[] = {
    {ValueDecoder::Attributes, 0x00, 0, 0, "[      ]"},
    {ValueDecoder::Attributes, 0x21, 0, 0, "[R    A]"},
    {ValueDecoder::Attributes, 0x3F, 0, 0, "[RHSVDA]"},
    {ValueDecoder::Attributes, 0x12, 0, 0, "[ H  D ]"},
    {ValueDecoder::Attributes, 0x08, 0, 0, "[   V  ]"},
    {ValueDecoder::Attributes, 0xC0, 0, 0, "[      ]"},
    {ValueDecoder::Attributes, 0xFFC4, 0, 0, "[  S   ]"},

    {ValueDecoder::AllocStrategy, 0, 0, 0, "First fit"},
    {ValueDecoder::AllocStrategy, 1, 0, 0, "Best fit"},
    {ValueDecoder::AllocStrategy, 2, 0, 0, "Last fit"},
    {ValueDecoder::AllocStrategy, 3, 0, 0, "Unknown method 3"},
    {ValueDecoder::AllocStrategy, 0x41, 0, 0, "Unknown method 65"},
    {ValueDecoder::AllocStrategy, 0xFFFF, 0, 0, "Unknown method 65535"},

    {ValueDecoder::DateWithDay, 0x0001, 1991, 0x0C05, "Mon Dec 05/91"},
    {ValueDecoder::Date, 0x0001, 1991, 0x0C05, "Dec 05/91"},
    {ValueDecoder::DateWithDay, 0x0001, 1991, 0x0D05, "Mon 13/05/91"},
    {ValueDecoder::DateWithDay, 0x0007, 1991, 0x0C05, "Dec 05/91"},
    {ValueDecoder::DateWithDay, 0x0000, 1991, 0x0105, "Sun Jan 05/91"},
    {ValueDecoder::DateWithDay, 0x2A06, 1991, 0x0105, "Sat Jan 05/91"},
    {ValueDecoder::DateWithDay, 0x0004, 1991, 0x0005, "Thr 0/05/91"},
    {ValueDecoder::Date, 0x0000, 1991, 0x0CFF, "Dec 255/91"},
    // every year as two digits, the year modulo 100 (a date DOS keeps runs
    // from 1980 to 2107; 2Bh may be sent any year)
    {ValueDecoder::DateWithDay, 0x0006, 1980, 0x0C1A, "Sat Dec 26/80"},
    {ValueDecoder::DateWithDay, 0x0006, 1999, 0x0C1A, "Sat Dec 26/99"},
    {ValueDecoder::DateWithDay, 0x0006, 2000, 0x0C1A, "Sat Dec 26/00"},
    {ValueDecoder::DateWithDay, 0x0006, 2026, 0x0C1A, "Sat Dec 26/26"},
    {ValueDecoder::Date, 0x0000, 2079, 0x0C1A, "Dec 26/79"},
    {ValueDecoder::Date, 0x0000, 2099, 0x0C1A, "Dec 26/99"},
    {ValueDecoder::Date, 0x0000, 2107, 0x0C1A, "Dec 26/07"},
    {ValueDecoder::Date, 0x0000, 1899, 0x0101, "Jan 01/99"},
    {ValueDecoder::Date, 0x0000, 0xFFFF, 0x0101, "Jan 01/35"},

    {ValueDecoder::Time, 0, 0x0905, 0x004B, "09:05:00.75"},
    {ValueDecoder::Time, 0, 0x0000, 0x0000, "00:00:00.00"},
    {ValueDecoder::Time, 0, 0x173B, 0x3B63, "23:59:59.99"},

    {ValueDecoder::Country, 1, 0, 0, "United States"},
    {ValueDecoder::Country, 44, 0, 0, "Great Britain"},
    {ValueDecoder::Country, 49, 0, 0, "West Germany"},
    {ValueDecoder::Country, 358, 0, 0, "Finland"},
    {ValueDecoder::Country, 972, 0, 0, "Israel"},
    {ValueDecoder::Country, 0, 0, 0, "Unknown country ($0000)"},
    {ValueDecoder::Country, 81, 0, 0, "Unknown country ($0051)"},
    {ValueDecoder::Country, 0xFFFF, 0, 0, "Unknown country ($FFFF)"},

    {ValueDecoder::FileDateTime, 0x1723, 0x0000, 0, "09/03/91 00:00:00"},
    {ValueDecoder::FileDateTime, 0x0000, 0x0000, 0, "00/00/80 00:00:00"},
    {ValueDecoder::FileDateTime, 0x1723, 0xBF7D, 0, "09/03/91 23:59:58"},
    {ValueDecoder::FileDateTime, 0x2821, 0x001F, 0, "01/01/00 00:00:62"},
    {ValueDecoder::FileDateTime, 0xFFFF, 0xFFFF, 0, "15/31/07 31:63:62"},
    // Dec 26 05:07:00 of the years 1980 (year field 0), 1999, 2000, 2026,
    // 2079, 2099 and 2107 (field 127): two digits, the year modulo 100
    {ValueDecoder::FileDateTime, 0x019A, 0x28E0, 0, "12/26/80 05:07:00"},
    {ValueDecoder::FileDateTime, 0x279A, 0x28E0, 0, "12/26/99 05:07:00"},
    {ValueDecoder::FileDateTime, 0x299A, 0x28E0, 0, "12/26/00 05:07:00"},
    {ValueDecoder::FileDateTime, 0x5D9A, 0x28E0, 0, "12/26/26 05:07:00"},
    {ValueDecoder::FileDateTime, 0xC79A, 0x28E0, 0, "12/26/79 05:07:00"},
    {ValueDecoder::FileDateTime, 0xEF9A, 0x28E0, 0, "12/26/99 05:07:00"},
    {ValueDecoder::FileDateTime, 0xFF9A, 0x28E0, 0, "12/26/07 05:07:00"},

    {ValueDecoder::Character, 0x09, 0, 0, "(Tab)"},
    {ValueDecoder::Character, 0x0A, 0, 0, "(Linefeed)"},
    {ValueDecoder::Character, 0x0D, 0, 0, "(Carriage Return)"},
    {ValueDecoder::Character, 0x20, 0, 0, "(Space)"},
    {ValueDecoder::Character, 0x00, 0, 0, "(Ctrl-@)"},
    {ValueDecoder::Character, 0x01, 0, 0, "(Ctrl-A)"},
    {ValueDecoder::Character, 0x08, 0, 0, "(Ctrl-H)"},
    {ValueDecoder::Character, 0x0B, 0, 0, "(Ctrl-K)"},
    {ValueDecoder::Character, 0x0C, 0, 0, "(Ctrl-L)"},
    {ValueDecoder::Character, 0x0E, 0, 0, "(Ctrl-N)"},
    {ValueDecoder::Character, 0x14, 0, 0, "(Ctrl-T)"},
    {ValueDecoder::Character, 0x1A, 0, 0, "(Ctrl-Z)"},
    {ValueDecoder::Character, 0x1B, 0, 0, "(\x1B)"},
    {ValueDecoder::Character, 0x1F, 0, 0, "(\x1F)"},
    {ValueDecoder::Character, 0x41, 0, 0, "(A)"},
    {ValueDecoder::Character, 0x7E, 0, 0, "(~)"},
    {ValueDecoder::Character, 0xFF, 0, 0, "(\xFF)"},

    {ValueDecoder::Drive, 0, 0, 0, "(Default logical drive)"},
    {ValueDecoder::Drive, 1, 0, 0, "Logical drive A:"},
    {ValueDecoder::Drive, 3, 0, 0, "Logical drive C:"},
    {ValueDecoder::Drive, 26, 0, 0, "Logical drive Z:"},
    {ValueDecoder::Drive, 0xBF, 0, 0, "Logical drive \xFF:"},
};

enum class MemoryDecoder : uint8_t {
  // Ends at a NUL, a carriage return or Limit characters, whichever comes first. Only a to z are
  // raised; 0x82, 0xE4 and the neighbours ` and { stay as they are.
  CallerText,
  // Drops every blank, inner ones too, and puts a dot before the extension even when that is blank
  // ("FOO."). In an extended FCB a name that starts with a dot gets no further dot: ".." stays
  // "..", while a plain FCB gives "...".
  FcbName,
  // Reads the current record byte and the record size. The suffix is "th" for each number, hence
  // "3th".
  FcbCurrentRecord,
  // Takes the four-byte random record, low byte first, as a signed number: 00 00 00 80 prints as
  // -2147483648. The record size is unsigned.
  FcbRandomRecord,
  FcbRecordCount,
  // The new name starts 17 bytes after the drive byte (1+8+3+5); an extended prefix moves both
  // names by 7.
  PackedName,
  // The name starts at byte 30, keeps its case and ends at a NUL or after 13 characters, so
  // "ABCDEFGHIJKLMNOP" stops at M.
  DtaFileName,
};

// Bytes put into the caller's memory; a fixture may hold NUL bytes.
struct Fixture {
  // Not owned; it points into a string literal. The length must come from Count, since a NUL may
  // be the first byte.
  const char* Bytes;
  uint8_t Count;
};

// N includes the terminator the compiler adds, which N - 1 leaves out. A NUL that belongs to the
// fixture must be written: "abc\0" counts 4.
template <unsigned N>
constexpr Fixture Bytes(const char (&bytes)[N]) {
  // Count is one byte; without this check a fixture of 256 bytes would be cast to a count of 0.
  static_assert(N - 1 <= 255);
  return Fixture{bytes, static_cast<uint8_t>(N - 1)};
}

// Filler of the memory around a fixture.
constexpr uint8_t FixtureFiller = '#';

struct MemoryCase {
  MemoryDecoder Op;
  uint8_t Limit;  // of CallerText
  Fixture Memory;
  const char* Expected;
};

// FCBs: drive, name, extension, current block, record size, file size, date,
// time, 8 reserved bytes, current record, random record (37 bytes); an
// extended FCB puts FFh, 5 reserved bytes and the attribute in front.
#define VUZ_FCB(name, ext, size, current, random) \
  "\0" name ext "\0\0" size "\0\0\0\0" "\0\0" "\0\0" "\0\0\0\0\0\0\0\0" current random
// Seven bytes that go before another literal. Escapes end at a literal's edge, so \x10 cannot
// swallow characters of the next piece.
#define VUZ_EXTENDED "\xFF\0\0\0\0\0\x10"
// Rename FCB: drive, old name, old extension, 5 bytes, new name, new extension.
#define VUZ_RENAME(old, oldExt, now, nowExt) "\0" old oldExt "\0\0\0\0\0" now nowExt

inline constexpr MemoryCase MemoryCases[] = {
    {MemoryDecoder::CallerText, 79, Bytes("c:\\dos\\x.exe\0rest"), "C:\\DOS\\X.EXE"},
    {MemoryDecoder::CallerText, 79, Bytes("abc\rdef"), "ABC"},
    {MemoryDecoder::CallerText, 79, Bytes("\0abc"), ""},
    {MemoryDecoder::CallerText, 64, Bytes("Zz\x82\xE4`{\0"), "ZZ\x82\xE4`{"},
    {MemoryDecoder::CallerText, 3, Bytes("abcdef\0"), "ABC"},
    {MemoryDecoder::CallerText, 79,
     Bytes("abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghij"
           "abcdefghijabcdefghij"),
     "ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHI"},

    {MemoryDecoder::FcbName, 0, Bytes(VUZ_FCB("FOO     ", "BAR", "\x80\0", "\0", "\0\0\0\0")), "FOO.BAR"},
    {MemoryDecoder::FcbName, 0, Bytes(VUZ_FCB("FOO     ", "   ", "\x80\0", "\0", "\0\0\0\0")), "FOO."},
    {MemoryDecoder::FcbName, 0, Bytes(VUZ_FCB("A B C   ", " X ", "\x80\0", "\0", "\0\0\0\0")), "ABC.X"},
    {MemoryDecoder::FcbName, 0, Bytes(VUZ_FCB("????????", "???", "\x80\0", "\0", "\0\0\0\0")), "????????.???"},
    {MemoryDecoder::FcbName, 0, Bytes(VUZ_FCB("..      ", "   ", "\x80\0", "\0", "\0\0\0\0")), "..."},
    {MemoryDecoder::FcbName, 0, Bytes(VUZ_EXTENDED VUZ_FCB("..      ", "   ", "\x80\0", "\0", "\0\0\0\0")), ".."},
    {MemoryDecoder::FcbName, 0, Bytes(VUZ_EXTENDED VUZ_FCB(".       ", "   ", "\x80\0", "\0", "\0\0\0\0")), "."},
    {MemoryDecoder::FcbName, 0, Bytes(VUZ_EXTENDED VUZ_FCB("        ", "   ", "\x80\0", "\0", "\0\0\0\0")), "."},
    {MemoryDecoder::FcbName, 0, Bytes(VUZ_EXTENDED VUZ_FCB("HIDDEN  ", "SYS", "\x80\0", "\0", "\0\0\0\0")),
     "HIDDEN.SYS"},
    {MemoryDecoder::FcbName, 0, Bytes(VUZ_EXTENDED VUZ_FCB(".X      ", "TXT", "\x80\0", "\0", "\0\0\0\0")), ".XTXT"},

    {MemoryDecoder::FcbCurrentRecord, 0, Bytes(VUZ_FCB("F       ", "DAT", "\x80\0", "\x03", "\x14\0\0\0")),
     "3th 128-byte record"},
    {MemoryDecoder::FcbRandomRecord, 0, Bytes(VUZ_FCB("F       ", "DAT", "\x80\0", "\x03", "\x14\0\0\0")),
     "20th 128-byte record"},
    {MemoryDecoder::FcbRecordCount, 0, Bytes(VUZ_FCB("F       ", "DAT", "\x80\0", "\x03", "\x14\0\0\0")),
     "20 128-byte records"},
    {MemoryDecoder::FcbRandomRecord, 0, Bytes(VUZ_FCB("F       ", "DAT", "\x80\0", "\x03", "\0\0\0\x80")),
     "-2147483648th 128-byte record"},
    {MemoryDecoder::FcbRecordCount, 0, Bytes(VUZ_FCB("F       ", "DAT", "\xFF\xFF", "\xFF", "\x40\x42\x0F\0")),
     "1000000 65535-byte records"},
    {MemoryDecoder::FcbCurrentRecord, 0,
     Bytes(VUZ_EXTENDED VUZ_FCB("F       ", "DAT", "\0\x02", "\x07", "\x01\0\0\0")), "7th 512-byte record"},
    {MemoryDecoder::FcbRandomRecord, 0,
     Bytes(VUZ_EXTENDED VUZ_FCB("F       ", "DAT", "\0\x02", "\x07", "\x01\0\0\0")), "1th 512-byte record"},

    {MemoryDecoder::PackedName, 0, Bytes(VUZ_RENAME("OLD     ", "TXT", "NEW     ", "TXT")), "OLD.TXT as NEW.TXT"},
    {MemoryDecoder::PackedName, 0, Bytes(VUZ_RENAME("A       ", "B  ", "C       ", "   ")), "A.B as C."},
    {MemoryDecoder::PackedName, 0, Bytes(VUZ_EXTENDED VUZ_RENAME("OLD     ", "TXT", "NEW     ", "TXT")),
     "OLD.TXT as NEW.TXT"},

    {MemoryDecoder::DtaFileName, 0,
     Bytes("\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0README.TXT\0X"), "README.TXT"},
    {MemoryDecoder::DtaFileName, 0,
     Bytes("\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0readme.txt\0X"), "readme.txt"},
    {MemoryDecoder::DtaFileName, 0,
     Bytes("\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0ABCDEFGHIJKLMNOP"), "ABCDEFGHIJKLM"},
};

#undef VUZ_FCB
#undef VUZ_EXTENDED
#undef VUZ_RENAME
