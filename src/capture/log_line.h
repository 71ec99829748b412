// The line being built, the buffer of lines waiting for the log file, and the
// folding of alike lines.
#pragma once
#include <stdint.h>

#include "capture/log_buffer_layout.h"
#include "decode/counted_text.h"

constexpr uint8_t MaxLineLength = 99;
constexpr uint16_t LogBufferSize = 4096;
constexpr uint8_t LineReserve = 82;  // room a line needs before it is accepted
constexpr uint8_t FoldWidth = 20;    // leading characters compared; notice indent

struct LogLineRecord {
  FixedText<MaxLineLength> Text;
  uint8_t InterruptNumber = 0;  // In# column
  uint8_t FunctionNumber = 0;   // Fn# column
};

struct LogBufferRecord {
  char Text[LogBufferSize] = {};  // lines, each followed by CR LF
  uint16_t NextFree = 1;          // 1-based index of the next free byte; 1: empty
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

extern LogLineRecord LogLine;
extern LogBufferRecord LogBuffer;
extern FoldStateRecord FoldState;

// Finishes the body in LogLine.Text (number prefix, time and date columns),
// folds it with alike lines, accounts for a full buffer and stores it.
void AppendLogLine();

// Copies the text and CR LF into LogBuffer if they fit; false if not.
bool StoreLine(const CountedText& text);

// Empties the buffer after a flush that wrote `written` of its `count`
// bytes. The lines that did not reach the file are told by a notice before
// the next line stored: a line counts as written once its text is in the
// file, and a lost notice counts the lines it told of, so a folded run, a
// full buffer or an earlier failed flush is never lost without a trace. A
// line the write cut is ended (CR LF, or its LF) at the start of the next
// write, so that every line of the file ends in CR LF.
void AccountFlush(uint16_t written, uint16_t count);

// Stores the notices of what is still untold (lines a flush missed, lines
// lost to a full buffer, a folded run), as far as they fit: before the copy
// leaves, when no later line would bring them.
void StoreUntoldNotices();

// Folding and counting start afresh, as at start-up: a cleared log tells
// nothing of the old one's runs and lost lines.
void ResetFoldState();
