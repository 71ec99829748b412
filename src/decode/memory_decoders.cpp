// The caller's memory in readable form.
#include "decode/memory_decoders.h"

#include "decode/value_format.h"

namespace {

// An extended FCB (first byte FFh) holds a normal one 7 bytes further on.
constexpr uint8_t ExtendedFcbFlag = 0xFF;
constexpr uint8_t ExtendedFcbHeader = 7;

// Offsets in a normal FCB; every extension field lies 8 bytes behind its name.
constexpr uint8_t FcbName = 0x01;
constexpr uint8_t FcbRecordSize = 0x0E;
constexpr uint8_t FcbNewName = 0x11;  // of a rename
constexpr uint8_t FcbCurrentRecord = 0x20;
constexpr uint8_t FcbRandomRecord = 0x21;
constexpr uint8_t NameWidth = 8;
constexpr uint8_t ExtensionWidth = 3;

constexpr uint8_t DtaFoundName = 0x1E;
constexpr uint8_t FoundNameLength = 13;

bool IsExtendedFcb(FarPtr fcb) { return PeekByte(fcb) == ExtendedFcbFlag; }

FarPtr NormalFcb(FarPtr fcb) { return IsExtendedFcb(fcb) ? FarAdvance(fcb, ExtendedFcbHeader) : fcb; }

// The bytes of a blank-padded field, blanks dropped wherever they stand.
void AppendNonBlank(CountedText& out, FarPtr field, uint8_t width) {
  for (uint8_t i = 0; i != width; ++i) {
    const char c = static_cast<char>(PeekByte(FarAdvance(field, i)));
    if (c != ' ') AppendChar(out, c);
  }
}

// NAME.EXT from a name field and the extension field behind it; with
// `dotNamesAlone` no dot follows a name that begins with one.
void AppendNameAndExtension(CountedText& out, FarPtr name, bool dotNamesAlone) {
  const uint8_t start = out.Length;
  AppendNonBlank(out, name, NameWidth);
  if (!dotNamesAlone || out.Length == start || out.Chars()[start] != '.') AppendChar(out, '.');
  AppendNonBlank(out, FarAdvance(name, NameWidth), ExtensionWidth);
}

// The bytes up to NUL, at most `limit` of them; as text also up to CR and
// upper-cased.
void AppendCallerBytes(CountedText& out, FarPtr from, uint8_t limit, bool asText) {
  for (uint8_t i = 0; i != limit; ++i) {
    const char c = static_cast<char>(PeekByte(FarAdvance(from, i)));
    if (c == '\0' || (asText && c == '\r')) return;
    AppendChar(out, asText ? UpperCaseChar(c) : c);
  }
}

enum class Records : uint8_t { Current, Random, Count };

// dec(number) " " or "th " dec(record size) "-byte record(s)": the current
// record (a byte), the random record or the count of records (a dword).
void AppendRecords(CountedText& out, FarPtr fcb, Records kind) {
  const FarPtr normal = NormalFcb(fcb);
  const bool count = kind == Records::Count;
  FormatDecimal(out, kind == Records::Current ? PeekByte(FarAdvance(normal, FcbCurrentRecord))
                                              : static_cast<int32_t>(PeekDword(FarAdvance(normal, FcbRandomRecord))));
  AppendText(out, count ? " " : "th ");
  FormatDecimal(out, PeekWord(FarAdvance(normal, FcbRecordSize)));
  AppendText(out, "-byte record");
  if (count) AppendChar(out, 's');
}

}  // namespace

void ReadCallerText(CountedText& out, FarPtr text, uint8_t limit) { AppendCallerBytes(out, text, limit, true); }

void FormatFcbName(CountedText& out, FarPtr fcb) {
  AppendNameAndExtension(out, FarAdvance(NormalFcb(fcb), FcbName), IsExtendedFcb(fcb));
}

void FormatFcbCurrentRecord(CountedText& out, FarPtr fcb) { AppendRecords(out, fcb, Records::Current); }

void FormatFcbRandomRecord(CountedText& out, FarPtr fcb) { AppendRecords(out, fcb, Records::Random); }

void FormatFcbRecordCount(CountedText& out, FarPtr fcb) { AppendRecords(out, fcb, Records::Count); }

// A rename with an extended FCB has its names 7 bytes further on, as every
// other extended FCB.
void FormatPackedName(CountedText& out, FarPtr fcb) {
  const FarPtr normal = NormalFcb(fcb);
  AppendNameAndExtension(out, FarAdvance(normal, FcbName), false);
  AppendText(out, " as ");
  AppendNameAndExtension(out, FarAdvance(normal, FcbNewName), false);
}

void DtaFileName(CountedText& out, FarPtr dta) {
  AppendCallerBytes(out, FarAdvance(dta, DtaFoundName), FoundNameLength, false);
}
