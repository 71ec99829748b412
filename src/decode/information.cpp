// Running the packed rows of the Information texts, and the logger's own DOS
// requests.
#include "decode/information.h"

#include "decode/memory_decoders.h"
#include "decode/value_decoders.h"
#include "decode/value_format.h"
#include "platform/dos_services.h"

namespace {

// The call whose text is being made. A fixed place rather than an argument
// of every routine: its fields are then reached by address, and one text is
// made at a time (the logger does not nest).
struct Call {
  const RegisterFrame* Sent;
  const RegisterFrame* Returned;
  CountedText* Line;
  uint16_t ExtendedError;
  bool ExtendedErrorKnown;
};
constinit Call Current{};

// The extended error code is asked for once, at its first use: right after
// the failed call, since a row asks nothing else of DOS before it.
uint16_t Value(uint8_t reg) {
  if (reg == ExtendedErrorCode) {
    if (!Current.ExtendedErrorKnown) {
      Current.ExtendedError = QueryExtendedError();
      Current.ExtendedErrorKnown = true;
    }
    return Current.ExtendedError;
  }
  const RegisterFrame& frame = reg & Returned ? *Current.Returned : *Current.Sent;
  const uint8_t* at = reinterpret_cast<const uint8_t*>(&frame) + (reg & RegisterOffset);
  return reg & ByteRegister ? at[0] : static_cast<uint16_t>(at[0] | at[1] << 8);
}

// Evaluates the condition at `p` and moves `p` past it.
bool Holds(const uint8_t*& p) {
  const uint8_t kind = *p++;
  const uint8_t condition = kind & ~Negated;
  bool holds = (Current.Returned->Flags & CarryFlag) != 0;
  if (condition != CondFailed) {
    const uint16_t value = Value(p[0]);
    const uint16_t operand = static_cast<uint16_t>(p[1] | p[2] << 8);
    p += 3;
    if (condition == CondIs)
      holds = value == operand;
    else if (condition == CondBelow)
      holds = value < Value(static_cast<uint8_t>(operand));
    else if (condition == CondBit)
      holds = (value >> operand) & 1;
    else
      holds = value < 16 && ((operand >> value) & 1);
  }
  return holds != ((kind & Negated) != 0);
}

void AppendDecimal(CountedText& line, uint16_t value) { FormatDecimal(line, value); }
void AppendSigned(CountedText& line, uint16_t value) { FormatDecimal(line, static_cast<int16_t>(value)); }
void AppendCharacter(CountedText& line, uint16_t value) { CharacterName(line, static_cast<uint8_t>(value)); }
void AppendDrive(CountedText& line, uint16_t value) { LogicalDriveName(line, static_cast<uint8_t>(value)); }
void AppendOnOff(CountedText& line, uint16_t value) { AppendText(line, value == 1 ? "On" : "Off"); }
void AppendNothing(CountedText&, uint16_t) {}

using ValueText = void (*)(CountedText&, uint16_t);

// The routines of OpDecimal to OpAskExtended, in order.
constexpr ValueText ValueTexts[] = {AppendDecimal,   AppendSigned, Hex2,        Hex4,
                                    FormatAttributes, AppendCharacter, AppendDrive, AllocStrategyName,
                                    AppendOnOff,     CountryName,  AppendNothing};

static_assert(sizeof ValueTexts / sizeof ValueTexts[0] == OpAskExtended - OpDecimal + 1);

using MemoryText = void (*)(CountedText&, FarPtr);

// Decoded kinds FcbName to FoundFileName, in order.
constexpr MemoryText MemoryTexts[] = {FormatFcbName,       FormatFcbCurrentRecord, FormatFcbRandomRecord,
                                      FormatFcbRecordCount, FormatPackedName,      FormatFcbName,
                                      DtaFileName};

static_assert(sizeof MemoryTexts / sizeof MemoryTexts[0] == FoundFileName + 1);

void AppendDecoded(uint8_t kind) {
  CountedText& line = *Current.Line;
  const RegisterFrame& returned = *Current.Returned;
  if (kind <= FoundFileName) {
    MemoryTexts[kind](line, kind >= FoundFcbName ? QueryDta() : MakeFarPtr(Current.Sent->DS, Current.Sent->DX));
  } else if (kind == FreeSpace) {
    // sectors per cluster times free clusters times bytes per sector
    FormatUnsignedThousands(line, static_cast<uint32_t>(returned.BX) * returned.AX * returned.CX);
  } else if (kind <= SentDate) {
    FormatDateRegs(line, kind == ReturnedDate ? returned : *Current.Sent, kind == ReturnedDate);
  } else {
    FormatTimeRegs(line, kind == ReturnedTime ? returned : *Current.Sent);
  }
}

// Appends text number `index` of the NUL-ended packed texts from `texts` to
// `end` (the last one, number count - 1, for any index beyond), or "AL=$"
// hex2(index) when that text is empty.
void AppendChosen(CountedText& line, const uint8_t* texts, const uint8_t* end, uint8_t count, uint16_t index) {
  for (uint16_t skip = index < count ? index : count - 1u; skip != 0; --skip)
    while (*texts++ != 0) {
    }
  if (*texts != 0) {
    AppendPhrased(line, texts, end);
  } else {
    AppendText(line, "AL=$");
    Hex2(line, index);
  }
}

// Runs one program; false when it stopped the function's text.
bool Run(const uint8_t* p, const uint8_t* end) {
  CountedText& line = *Current.Line;
  while (p != end) {
    const uint8_t op = *p++;
    if (op >= FirstLiteral) {
      p = AppendPhrased(line, p - 1, end);
    } else if (op == OpIf) {
      const bool holds = Holds(p);
      const uint8_t skip = *p++;
      if (!holds) p += skip;
    } else if (op == OpElse) {
      p += 1 + *p;
    } else if (op == OpStop) {
      return false;
    } else if (op == OpDecode) {
      AppendDecoded(*p++);
    } else {
      const uint16_t value = Value(*p++);
      if (op <= OpAskExtended) {
        ValueTexts[op - OpDecimal](line, value);
      } else if (op == OpLetter) {
        AppendChar(line, static_cast<char>(*p++ + value));
      } else if (op == OpChoose) {
        AppendChosen(line, p + 2, p + 2 + p[1], p[0], value);
        p += 2 + p[1];
      } else {
        const uint16_t second = Value(*p++);
        if (op == OpPair)
          FormatDecimal(line, static_cast<int32_t>(static_cast<uint32_t>(value) << 16 | second));
        else if (op == OpFileTime)
          FormatFileDateTime(line, value, second);
        else if (op == OpByteAt)
          Hex2(line, PeekByte(MakeFarPtr(value, second)));
        else
          ReadCallerText(line, MakeFarPtr(value, second), *p++);
      }
    }
  }
  return true;
}

// Runs the rows of the call's function, which the table has, in order: from
// its first row on, as long as the rows are its own, or the one before had
// length 0 (which lends the function the program of the next row).
void RunRows(const TextTable& table) {
  const uint8_t function = Current.Sent->AH;
  const uint8_t* row = table.Rows;
  const uint8_t* const end = row + table.Size;
  while (row[0] != function) row += 2 + row[1];
  for (bool lent = false; row != end && (row[0] == function || lent); row += 2 + row[1]) {
    const uint8_t length = row[1];
    lent = length == 0;
    if (!lent && !Run(row + 2, row + 2 + length)) return;
  }
}

constexpr const TextTable* Tables[] = {&ConsoleTexts, &FcbTexts, &HandleTexts, &IoctlTexts, &SystemTexts};

}  // namespace

void AppendInformation(const RegisterFrame& sent, const RegisterFrame& returned, CountedText& line) {
  Current = Call{&sent, &returned, &line, 0, false};
  for (const TextTable* table : Tables) {
    if (!table->Functions.Has(sent.AH)) continue;
    RunRows(*table);
    return;
  }
}

uint16_t QueryExtendedError() { return DosExtendedError(); }

FarPtr QueryDta() { return DosGetDta(); }
