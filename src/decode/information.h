// The Information column of a logged DOS call: what the caller sent, " -> ",
// what came back.
//
// Each function group (one file each) writes its texts as rows of pieces in
// the notation below; the rows are packed into bytes at compile time and run
// by one small interpreter, which keeps the resident code small.
#pragma once
#include <stdint.h>

#include "decode/counted_text.h"
#include "decode/phrases.h"
#include "platform/far_memory.h"
#include "platform/register_frame.h"

// Appends the Information text of a performed call to `line`, chosen by the
// AH sent: `sent` holds the registers as the caller gave them, `returned` as
// DOS gave them back. Functions without a text append nothing; the line's
// capacity cuts the text.
void AppendInformation(const RegisterFrame& sent, const RegisterFrame& returned, CountedText& line);

// The two DOS requests the logger makes itself, straight to INT 21h (the
// hook passes them on unlogged while a call is being logged).
// 59h with BX = 0: the extended error code of the call that has just failed.
uint16_t QueryExtendedError();
// 2Fh: the disk transfer area in force, the caller's.
FarPtr QueryDta();

// The packed rows of one function group.
// A bit for each function number that has rows in a table.
struct FunctionSet {
  uint8_t Bits[32];
  constexpr bool Has(uint8_t function) const { return (Bits[function >> 3] >> (function & 7)) & 1; }
};

struct TextTable {
  const uint8_t* Rows;
  uint16_t Size;
  FunctionSet Functions;
};

extern const TextTable ConsoleTexts;  // 01h-0Ch
extern const TextTable FcbTexts;      // FCB, disk transfer area and drives
extern const TextTable HandleTexts;   // handle files and directories
extern const TextTable IoctlTexts;    // 44h
extern const TextTable SystemTexts;   // memory, process and system

// ---- Packed form -------------------------------------------------------------
// A row: its function number, the length of its program, the program. A row
// of length 0 gives its function the program of the row after it; every row
// of a function is run, in order. In a program a byte from 20h on is packed
// text (decode/phrases.h), a smaller one is one of the operations below,
// followed by its operand bytes.

enum TextOp : uint8_t {
  // One register operand, shown by the routine of ValueTexts.
  OpDecimal = 1,    // dec, unsigned
  OpSigned,         // dec of a word taken as signed
  OpHex2,           // two hexadecimal digits
  OpHex4,           // four hexadecimal digits
  OpAttributes,     // FormatAttributes
  OpCharacter,      // CharacterName
  OpDrive,          // LogicalDriveName
  OpStrategy,       // AllocStrategyName
  OpOnOff,          // "On" for 1, else "Off"
  OpCountry,        // CountryName
  OpAskExtended,    // ExtendedErrorCode: nothing shown, DOS asked now
  // A register operand and more.
  OpLetter,         // register, base: the character base + value
  OpChoose,         // register, count, length, then count NUL-ended texts of
                    // that length in all: the text numbered by the value, the
                    // last for any value beyond; an empty one is "AL=$"
                    // hex2(value)
  OpPair,           // high, low register: dec of the signed 32-bit high:low
  OpFileTime,       // date, time register: FormatFileDateTime
  OpByteAt,         // segment, offset register: hex2 of the byte there
  OpPath,           // segment, offset register, limit: ReadCallerText
  // Others.
  OpDecode,         // kind (Decoded): a text read from memory or a register set
  OpIf,             // condition, skip: when the condition fails, skip bytes
  OpElse,           // skip: reached from the true branch, skip the else branch
  OpStop,           // the function's text ends here
};
static_assert(OpStop < FirstLiteral, "an operation is not packed text");

// Register operands: the byte offset in RegisterFrame, with Returned for the
// registers after the call and ByteRegister for one byte of a word.
constexpr uint8_t Returned = 0x20;
constexpr uint8_t ByteRegister = 0x40;
constexpr uint8_t ExtendedErrorCode = 0x80;  // the code QueryExtendedError gives
constexpr uint8_t RegisterOffset = 0x1F;

// What OpDecode shows.
enum Decoded : uint8_t {
  FcbName,          // FormatFcbName of the FCB at DS:DX
  FcbCurrentRecord, // FormatFcbCurrentRecord of the FCB at DS:DX
  FcbRandomRecord,  // FormatFcbRandomRecord of the FCB at DS:DX
  FcbRecordCount,   // FormatFcbRecordCount of the FCB at DS:DX
  RenameFcbNames,   // FormatPackedName of the rename FCB at DS:DX
  FoundFcbName,     // FormatFcbName of the entry in the disk transfer area
  FoundFileName,    // DtaFileName of the disk transfer area
  FreeSpace,        // ret AX * ret BX * ret CX in 32 bits, unsigned, with commas
  ReturnedDate,     // FormatDateRegs(returned registers, with the day)
  SentDate,         // FormatDateRegs(sent registers, without the day)
  ReturnedTime,     // FormatTimeRegs(returned registers)
  SentTime,         // FormatTimeRegs(sent registers)
};

// Conditions of OpIf: a kind byte, with Negated for the opposite; all but
// CondFailed go on with a register and an operand word.
enum ConditionKind : uint8_t {
  CondFailed,  // CF is set on return
  CondIs,      // register, value: equal
  CondBelow,   // register, other register: the first is smaller
  CondBit,     // register, bit number: the bit is set
  CondIn,      // register, mask: value below 16 and its bit set in the mask
};
constexpr uint8_t Negated = 0x80;

// ---- Notation of the rows ------------------------------------------------------

namespace text_pieces {

// Registers as sent, as returned (Ret...), and the extended error code.
constexpr uint8_t ES = FRAME_ES, DS = FRAME_DS, DI = FRAME_DI, SI = FRAME_SI, DX = FRAME_DX, CX = FRAME_CX,
                  BX = FRAME_BX, AX = FRAME_AX;
constexpr uint8_t DL = DX | ByteRegister, DH = (DX + 1) | ByteRegister, CL = CX | ByteRegister,
                  CH = (CX + 1) | ByteRegister, BL = BX | ByteRegister, BH = (BX + 1) | ByteRegister,
                  AL = AX | ByteRegister, AH = (AX + 1) | ByteRegister;
constexpr uint8_t RetES = ES | Returned, RetDS = DS | Returned, RetDX = DX | Returned, RetCX = CX | Returned,
                  RetBX = BX | Returned, RetAX = AX | Returned, RetDL = DL | Returned, RetCL = CL | Returned,
                  RetCH = CH | Returned, RetBL = BL | Returned, RetBH = BH | Returned, RetAL = AL | Returned,
                  RetAH = AH | Returned;
constexpr uint8_t Ext = ExtendedErrorCode;

constexpr uint8_t PathLimit = 79;

enum class PieceKind : uint8_t { Row, Text, Op, Choose, Item, If, Else, End };

struct Piece {
  PieceKind Kind;
  uint8_t Count;     // bytes used of Bytes
  uint8_t Bytes[6];  // the row's function, or an operation and its operands
  const char* Text;  // Text and Item

  // A literal text.
  constexpr Piece(const char* text) : Kind(PieceKind::Text), Count(0), Bytes{}, Text(text) {}
  constexpr Piece(PieceKind kind, uint8_t count, uint8_t b0 = 0, uint8_t b1 = 0, uint8_t b2 = 0, uint8_t b3 = 0,
                  uint8_t b4 = 0, uint8_t b5 = 0)
      : Kind(kind), Count(count), Bytes{b0, b1, b2, b3, b4, b5}, Text(nullptr) {}
};

struct Condition {
  uint8_t Count;
  uint8_t Bytes[4];
};

// The rows of function `function` begin here.
constexpr Piece Row(uint8_t function) { return Piece(PieceKind::Row, 1, function); }

constexpr Piece Dec(uint8_t reg) { return Piece(PieceKind::Op, 2, OpDecimal, reg); }
constexpr Piece Signed(uint8_t reg) { return Piece(PieceKind::Op, 2, OpSigned, reg); }
constexpr Piece Hex2(uint8_t reg) { return Piece(PieceKind::Op, 2, OpHex2, reg); }
constexpr Piece Hex4(uint8_t reg) { return Piece(PieceKind::Op, 2, OpHex4, reg); }
constexpr Piece Pair(uint8_t high, uint8_t low) { return Piece(PieceKind::Op, 3, OpPair, high, low); }
constexpr Piece Attributes(uint8_t reg) { return Piece(PieceKind::Op, 2, OpAttributes, reg); }
constexpr Piece Path(uint8_t segment, uint8_t offset, uint8_t limit = PathLimit) {
  return Piece(PieceKind::Op, 4, OpPath, segment, offset, limit);
}
constexpr Piece Character(uint8_t reg) { return Piece(PieceKind::Op, 2, OpCharacter, reg); }
constexpr Piece Letter(uint8_t reg, char base) {
  return Piece(PieceKind::Op, 3, OpLetter, reg, static_cast<uint8_t>(base));
}
constexpr Piece Drive(uint8_t reg) { return Piece(PieceKind::Op, 2, OpDrive, reg); }
constexpr Piece Strategy(uint8_t reg) { return Piece(PieceKind::Op, 2, OpStrategy, reg); }
constexpr Piece OnOff(uint8_t reg) { return Piece(PieceKind::Op, 2, OpOnOff, reg); }
constexpr Piece Country(uint8_t reg) { return Piece(PieceKind::Op, 2, OpCountry, reg); }
constexpr Piece FileTime(uint8_t date, uint8_t time) { return Piece(PieceKind::Op, 3, OpFileTime, date, time); }
constexpr Piece ByteAt(uint8_t segment, uint8_t offset) { return Piece(PieceKind::Op, 3, OpByteAt, segment, offset); }
constexpr Piece Decode(Decoded kind) { return Piece(PieceKind::Op, 2, OpDecode, kind); }
// Choose(reg, n) is followed by its n Item texts.
constexpr Piece Choose(uint8_t reg, uint8_t count) { return Piece(PieceKind::Choose, 3, OpChoose, reg, count); }
constexpr Piece Item(const char* text) {
  Piece item(text);
  item.Kind = PieceKind::Item;
  return item;
}
constexpr Piece Stop = Piece(PieceKind::Op, 1, OpStop);
constexpr Piece AskExtended = Piece(PieceKind::Op, 2, OpAskExtended, Ext);

constexpr Condition Failed = {1, {CondFailed}};
constexpr Condition Is(uint8_t reg, uint16_t value) {
  return {4, {CondIs, reg, static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)}};
}
constexpr Condition Below(uint8_t reg, uint8_t other) { return {4, {CondBelow, reg, other}}; }
constexpr Condition Bit(uint8_t reg, uint8_t bit) { return {4, {CondBit, reg, bit}}; }
constexpr Condition In(uint8_t reg, uint16_t mask) {
  return {4, {CondIn, reg, static_cast<uint8_t>(mask), static_cast<uint8_t>(mask >> 8)}};
}
constexpr Condition Not(Condition condition) {
  condition.Bytes[0] = static_cast<uint8_t>(condition.Bytes[0] ^ Negated);
  return condition;
}
// A register above a value below 15: not one of 0 to value.
constexpr Condition Above(uint8_t reg, uint8_t value) {
  return Not(In(reg, static_cast<uint16_t>((2u << value) - 1)));
}

// If(condition) ... [Else ...] End
constexpr Piece If(Condition c) {
  return Piece(PieceKind::If, static_cast<uint8_t>(1 + c.Count), OpIf, c.Bytes[0], c.Bytes[1], c.Bytes[2], c.Bytes[3]);
}
constexpr Piece Else = Piece(PieceKind::Else, 1, OpElse);
constexpr Piece End = Piece(PieceKind::End, 0);

// ---- Packing ---------------------------------------------------------------------

// Reached only when a table breaks a rule of the packed form.
void TextRowsAreInconsistent();  // not constexpr: stops the compilation

constexpr void Require(bool condition) {
  if (!condition) TextRowsAreInconsistent();
}

// Packs the pieces into `out` (or only counts them when `out` is null) and
// gives the number of bytes.
template <unsigned N>
consteval unsigned Pack(const Piece (&pieces)[N], uint8_t* out) {
  unsigned at = 0;
  unsigned rowLength = 0;  // where the current row's length byte is
  bool inRow = false;
  unsigned open[8] = {};  // skip bytes of the unfinished If and Else pieces
  unsigned depth = 0;
  unsigned items = 0;        // Item pieces still to come after a Choose
  unsigned itemsLength = 0;  // where the Choose's length byte is
  auto put = [&](uint8_t byte) {
    if (out != nullptr) out[at] = byte;
    ++at;
  };
  auto endRow = [&] {
    if (!inRow) return;
    Require(depth == 0 && items == 0);
    const unsigned length = at - rowLength - 1;
    Require(length <= 0xFF);
    if (out != nullptr) out[rowLength] = static_cast<uint8_t>(length);
  };
  auto patch = [&](unsigned skipAt) {
    const unsigned skip = at - skipAt - 1;
    Require(skip <= 0xFF);
    if (out != nullptr) out[skipAt] = static_cast<uint8_t>(skip);
  };
  for (const Piece& piece : pieces) {
    if (piece.Kind == PieceKind::Row) {
      endRow();
      put(piece.Bytes[0]);
      rowLength = at;
      put(0);
      inRow = true;
      continue;
    }
    Require(inRow);
    Require((piece.Kind == PieceKind::Item) == (items != 0));
    if (piece.Kind == PieceKind::Text || piece.Kind == PieceKind::Item) {
      at += phrases::Pack(piece.Text, phrases::Length(piece.Text), out != nullptr ? out + at : nullptr);
      if (piece.Kind == PieceKind::Item) {
        put(0);
        if (--items == 0) patch(itemsLength);
      }
    } else if (piece.Kind == PieceKind::Choose) {
      for (uint8_t i = 0; i != piece.Count; ++i) put(piece.Bytes[i]);
      items = piece.Bytes[2];
      Require(items != 0);
      itemsLength = at;
      put(0);
    } else if (piece.Kind == PieceKind::End) {
      Require(depth != 0);
      patch(open[--depth]);
    } else {
      if (piece.Kind == PieceKind::Else) {
        Require(depth != 0);
        --depth;
        const unsigned ifSkip = open[depth];
        put(OpElse);
        put(0);
        patch(ifSkip);
        open[depth++] = at - 1;
        continue;
      }
      for (uint8_t i = 0; i != piece.Count; ++i) put(piece.Bytes[i]);
      if (piece.Kind == PieceKind::If) {
        Require(depth != sizeof open / sizeof open[0]);
        open[depth++] = at;
        put(0);
      }
    }
  }
  endRow();
  return at;
}

// The functions with rows among the pieces. A function's rows stand
// together, so that a search for them can stop after the last.
template <unsigned N>
consteval FunctionSet RowFunctions(const Piece (&pieces)[N]) {
  FunctionSet set{};
  int previous = -1;
  for (const Piece& piece : pieces) {
    if (piece.Kind != PieceKind::Row) continue;
    const uint8_t function = piece.Bytes[0];
    Require(function == previous || !set.Has(function));
    set.Bits[function >> 3] = static_cast<uint8_t>(set.Bits[function >> 3] | 1 << (function & 7));
    previous = function;
  }
  return set;
}

template <unsigned Size>
struct PackedRows {
  uint8_t Bytes[Size];
};

template <unsigned Size, unsigned N>
consteval PackedRows<Size> PackRows(const Piece (&pieces)[N]) {
  PackedRows<Size> packed{};
  Require(Pack(pieces, packed.Bytes) == Size);
  return packed;
}

}  // namespace text_pieces

// The packed table of a list of pieces.
#define VUZ_TEXT_TABLE(name, pieces)                                                              \
  constexpr auto name##Rows = text_pieces::PackRows<text_pieces::Pack(pieces, nullptr)>(pieces); \
  constexpr TextTable name = {name##Rows.Bytes, sizeof name##Rows.Bytes, text_pieces::RowFunctions(pieces)}
