// The line being built, the buffer of lines waiting for the log file, and the
// folding of alike lines.
#pragma once
#include <stdint.h>

#include "capture/log_buffer_layout.h"
#include "decode/counted_text.h"
#include "platform/far_memory.h"
#include "resident/guard_flags.h"

constexpr uint8_t MaxLineLength = 99;
constexpr uint16_t LogBufferSize = 4096;
constexpr uint8_t LineReserve = 82;  // room a line needs before it is accepted
constexpr uint8_t FoldWidth = 20;    // leading characters compared; notice indent

using LineText = FixedText<MaxLineLength>;

// A log line as its maker hands it over: the body and the numbers of its
// In# and Fn# columns.
struct LogLineRecord {
  LineText Text;
  uint8_t InterruptNumber;
  uint8_t FunctionNumber;
};

// The columns a line gets around its body, as bits.
using LineColumns = uint8_t;
constexpr LineColumns NoColumns = 0;  // headings and empty lines
constexpr LineColumns InterruptColumn = 1;
constexpr LineColumns FunctionColumn = 2;
constexpr LineColumns TimeColumn = 4;
constexpr LineColumns DateColumn = 8;
constexpr LineColumns CallerColumn = 16;   // the address of the INT instruction
constexpr LineColumns ProgramColumn = 32;  // the program whose PSP was current

// The width a line's first columns are fitted to when the caller or the
// program column follows them, so that those two have places of their own.
constexpr uint8_t OriginColumnStart = 79;
constexpr uint8_t ProgramNameLength = 8;

// Who made the call of the line being made, for its caller and program
// columns; its maker notes it before the line is finished.
struct CallOriginRecord {
  FarPtr Caller;                         // segment:offset of the INT instruction
  FixedText<ProgramNameLength> Program;  // the program's name, or "$" and its PSP in hex
};
extern CallOriginRecord CallOrigin;

// The columns of a call's line, as the settings switch them on.
LineColumns CallLineColumns();

// What a notice in the buffer stands for. The lines alone say what every
// other line stands for: an empty line no call, any other line one.
struct [[gnu::packed]] NoticeRecord {
  uint16_t TextEnd;  // index of the CR that ends the notice's text
  uint32_t Calls;    // the calls its count tells of
};

// The lines grow up from the start of Text, the records of the notices
// among them down from its end; the room between is free.
struct LogBufferRecord {
  char Text[LogBufferSize] = {};          // lines, each followed by CR LF; notice records
  uint16_t NextFree = 1;                  // 1-based index of the next free byte; 1: empty
  uint16_t RecordsStart = LogBufferSize;  // index of the last record stored; LogBufferSize: none
};

static_assert(__builtin_offsetof(LogBufferRecord, NextFree) == BUFFER_NEXT_FREE);

// Kept between lines from start-up on. Lines are alike when their first
// FoldWidth characters are equal, so only those are kept of the last line.
struct FoldStateRecord {
  FixedText<FoldWidth> PreviousLine;  // or FoldSentinel after a lost line
  uint32_t RepeatCount = 0;           // length of the current run of alike lines
  uint32_t MissedCount = 0;           // lines lost since the buffer became full
  uint32_t FlushMissedCount = 0;      // lines a flush could not write to the file, not yet told
  uint8_t CutLineEnd = 0;             // the buffer's first bytes end a line a failed write cut
};

// No line that AppendLogLine builds begins with it.
constexpr char FoldSentinel[] = "xyzzy";

// Read by the flush, the tests and the INT 1Ch hook; written only here.
extern LogBufferRecord LogBuffer;
extern FoldStateRecord FoldState;

// Finishes the line in place (number prefix, time and date, caller and
// program columns, as `columns` asks), folds it with alike lines, accounts for a full buffer and
// stores it.
void AppendLogLine(LogLineRecord& line, LineColumns columns);

// A line of the given text without columns (headings, empty lines).
void AppendPlainLine(const CountedText& text);

// The buffer's busy state while it or the log file is written: the logger
// and the monitors make no line meanwhile, and no flush is asked for.
// Nests: the state ends with the outermost.
struct BufferWrite {
  BufferWrite() { ++GuardFlags.BufferBusy; }
  ~BufferWrite() { --GuardFlags.BufferBusy; }
  BufferWrite(const BufferWrite&) = delete;
  BufferWrite& operator=(const BufferWrite&) = delete;
};

// Empties the buffer, as at start-up.
void EmptyLogBuffer();

// Copies the text and CR LF into LogBuffer if they fit; false if not.
bool StoreLine(const CountedText& text);

// Empties the buffer after a flush that wrote `written` of its `count`
// bytes. The lines that did not reach the file are told by a notice before
// the next line stored: a line counts as written once its text is in the
// file, and a lost notice counts the lines its record says it told of, so a
// folded run, a full buffer or an earlier failed flush is never lost without
// a trace. A line the write cut is ended (CR LF, or its LF) at the start of
// the next write, so that every line of the file ends in CR LF.
void AccountFlush(uint16_t written, uint16_t count);

// Stores the notices of what is still untold (lines a flush missed, lines
// lost to a full buffer, a folded run), as far as they fit: before the copy
// leaves, when no later line would bring them.
void StoreUntoldNotices();

// Folding and counting start afresh, as at start-up: a cleared log tells
// nothing of the old one's runs and lost lines.
void ResetFoldState();
