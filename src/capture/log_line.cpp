// Finishing, folding and storing log lines.
#include "capture/log_line.h"

#include "capture/clock_columns.h"
#include "capture/resident_settings.h"
#include "decode/value_format.h"
#include "resident/guard_flags.h"

constinit LogBufferRecord LogBuffer{};
constinit FoldStateRecord FoldState{};
constinit CallOriginRecord CallOrigin{};

namespace {

// Heading lines begin with a box character and get no leading blank.
bool IsBoxChar(char c) { return c == '\xB3' || c == '\xC0' || c == '\xDA'; }

void AddNumberColumn(CountedText& prefix, uint8_t number) {
  AppendChars(prefix, " $", 2);
  Hex2(prefix, number);
}

// " $" In# " $" Fn# " " as asked for; one blank alone in front of a body
// that is not a heading line.
void AddNumberPrefix(LogLineRecord& record, LineColumns columns) {
  CountedText& line = record.Text;
  FixedText<9> prefix;
  if (columns & InterruptColumn) AddNumberColumn(prefix, record.InterruptNumber);
  if (columns & FunctionColumn) AddNumberColumn(prefix, record.FunctionNumber);
  if (prefix.Length != 0 || (line.Length != 0 && !IsBoxChar(line.Chars()[0]))) AppendChar(prefix, ' ');
  InsertFront(line, prefix.Chars(), prefix.Length);
}

// With a time or a date column every line is 79 characters long.
void AddClockColumns(CountedText& line, LineColumns columns) {
  const bool showTime = columns & TimeColumn;
  const bool showDate = columns & DateColumn;
  if (!showTime && !showDate) return;
  FitToWidth(line, showTime ? (showDate ? 58 : 67) : 70);
  if (showTime) {
    AppendChar(line, ' ');
    FormatTimeColumn(line);
  }
  if (showDate) {
    AppendChar(line, ' ');
    FormatDateColumn(line);
  }
}

// The caller and the program after everything else, so that no column of
// a line without them moves.
void AddOriginColumns(CountedText& line, LineColumns columns) {
  if (!(columns & (CallerColumn | ProgramColumn))) return;
  FitToWidth(line, OriginColumnStart);
  if (columns & CallerColumn) {
    AppendChar(line, ' ');
    Hex4(line, CallOrigin.Caller.Segment);
    AppendChar(line, ':');
    Hex4(line, CallOrigin.Caller.Offset);
  }
  if (columns & ProgramColumn) {
    AppendChar(line, ' ');
    AppendText(line, CallOrigin.Program);
  }
}

// The room a line needs: LineReserve covers every line of up to 80
// characters, a line with the caller or program column is longer.
uint8_t LineRoom(LineColumns columns) {
  return columns & (CallerColumn | ProgramColumn) ? MaxLineLength + 2 : LineReserve;
}

bool HasRoom(uint8_t room) { return LogBuffer.NextFree + room <= LogBuffer.RecordsStart; }

// Copies the text and CR LF into LogBuffer if NextFree after them is at
// most `limit`; false if not.
bool StoreText(const CountedText& text, uint16_t limit) {
  const BufferWrite writing;
  const bool fits = text.Length + LogBuffer.NextFree + 2 <= limit;
  if (fits) {
    char* at = LogBuffer.Text + LogBuffer.NextFree - 1;
    __builtin_memcpy(at, text.Chars(), text.Length);
    at[text.Length] = '\r';
    at[text.Length + 1] = '\n';
    LogBuffer.NextFree = static_cast<uint16_t>(LogBuffer.NextFree + text.Length + 2);
  }
  return fits;
}

void SetPreviousLine(const char* chars, uint8_t count) {
  ClearText(FoldState.PreviousLine);
  AppendChars(FoldState.PreviousLine, chars, count);
}

bool AlikePreviousLine(const CountedText& line) {
  const CountedText& previous = FoldState.PreviousLine;
  uint8_t compared = line.Length < FoldWidth ? line.Length : FoldWidth;
  return compared == previous.Length && __builtin_memcmp(line.Chars(), previous.Chars(), compared) == 0;
}

// A lost line ends any run: the next line is never alike the sentinel.
void LoseLine() {
  ++FoldState.MissedCount;
  SetPreviousLine(FoldSentinel, sizeof FoldSentinel - 1);
}

void StoreOrLose(const CountedText& line, uint8_t room) {
  if (!HasRoom(room) || !StoreText(line, LogBuffer.RecordsStart)) LoseLine();
}

// An empty line, FoldWidth blanks, "< " lead count noun ["s"] " >", an empty
// line, with the record of the `count` calls it tells of. Stored only where
// a line would fit, so it always fits.
void StoreNotice(const char* lead, uint32_t count, const char* noun) {
  FixedText<75> notice;
  AppendText(notice, "\r\n");
  AppendRepeated(notice, ' ', FoldWidth);
  AppendText(notice, lead);
  FormatUnsigned(notice, count);
  AppendText(notice, noun);
  if (count > 1) AppendChar(notice, 's');
  AppendText(notice, " >\r\n");
  const BufferWrite writing;
  if (!StoreText(notice, static_cast<uint16_t>(LogBuffer.RecordsStart - sizeof(NoticeRecord)))) return;
  // The notice's CR is followed by its LF and the CR LF stored behind it.
  const NoticeRecord record{static_cast<uint16_t>(LogBuffer.NextFree - 5), count};
  LogBuffer.RecordsStart = static_cast<uint16_t>(LogBuffer.RecordsStart - sizeof record);
  __builtin_memcpy(LogBuffer.Text + LogBuffer.RecordsStart, &record, sizeof record);
}

// The lines of a folded run beyond the limit, or 0.
uint32_t FoldedLines() {
  const uint16_t limit = ResidentSettings.RepeatLimit;
  return limit != 0 && FoldState.RepeatCount > limit ? FoldState.RepeatCount - limit : 0;
}

void TellFoldedLines() {
  if (const uint32_t folded = FoldedLines()) StoreNotice("< call repeated ", folded, " more time");
}

void TellFlushMissed() {
  StoreNotice("< log file write failed - missed ", FoldState.FlushMissedCount, " line");
  FoldState.FlushMissedCount = 0;
}

void TellMissed() {
  StoreNotice("< buffer was full - missed ", FoldState.MissedCount, " line");
  FoldState.MissedCount = 0;
}

}  // namespace

// The notice and a line after it must both find room.
constexpr uint8_t FlushNoticeRoom = 77 + sizeof(NoticeRecord);  // the longest notice, its CR LF and its record

LineColumns CallLineColumns() {
  const ResidentSettingsRecord& s = ResidentSettings;
  return static_cast<LineColumns>((s.ShowInterruptNumber ? InterruptColumn : 0) | (s.ShowFunctionNumber ? FunctionColumn : 0) |
                                  (s.ShowTime ? TimeColumn : 0) | (s.ShowDate ? DateColumn : 0) |
                                  (s.ShowCaller ? CallerColumn : 0) | (s.ShowProgram ? ProgramColumn : 0));
}

void AppendLogLine(LogLineRecord& record, LineColumns columns) {
  CountedText& line = record.Text;
  AddNumberPrefix(record, columns);
  AddClockColumns(line, columns);
  AddOriginColumns(line, columns);
  const uint8_t room = LineRoom(columns);
  if (!HasRoom(room)) {
    LoseLine();
    return;
  }
  if (FoldState.FlushMissedCount != 0 && HasRoom(static_cast<uint8_t>(FlushNoticeRoom + room))) TellFlushMissed();
  if (FoldState.MissedCount != 0) {
    SetPreviousLine(line.Chars(), line.Length);
    TellMissed();
    StoreOrLose(line, room);
    return;
  }
  // A run of one line folds nothing: the common case asks no further.
  if (AlikePreviousLine(line)) {
    ++FoldState.RepeatCount;
  } else {
    SetPreviousLine(line.Chars(), line.Length);
    if (FoldState.RepeatCount > 1) TellFoldedLines();
    FoldState.RepeatCount = 1;
  }
  if (FoldState.RepeatCount > 1 && FoldedLines() != 0) return;  // counted in the run
  StoreOrLose(line, room);
}

void AppendPlainLine(const CountedText& text) {
  LogLineRecord line;  // no numbers: NoColumns shows none
  AppendText(line.Text, text);
  AppendLogLine(line, NoColumns);
}

void StoreUntoldNotices() {
  if (FoldState.FlushMissedCount != 0) TellFlushMissed();
  if (FoldState.MissedCount != 0) TellMissed();
  TellFoldedLines();
  FoldState.RepeatCount = 0;
}

namespace {

// The calls told by the lines of the first `end` bytes of the buffer whose
// text is not within its first `written` bytes: one for each line but an
// empty one, and for a notice the rest of the calls its record holds.
uint32_t CallsToldAfter(uint16_t written, uint16_t end) {
  uint32_t told = 0;
  uint16_t start = 0;
  for (uint16_t i = 0; i != end; ++i) {
    if (LogBuffer.Text[i] != '\n') continue;
    const uint16_t length = static_cast<uint16_t>(i - start - (i > start ? 1 : 0));  // without CR
    if (length != 0 && start + length > written) ++told;
    start = static_cast<uint16_t>(i + 1);
  }
  for (uint16_t at = LogBuffer.RecordsStart; at != LogBufferSize; at = static_cast<uint16_t>(at + sizeof(NoticeRecord))) {
    NoticeRecord notice;
    __builtin_memcpy(&notice, LogBuffer.Text + at, sizeof notice);
    if (notice.TextEnd > written) told += notice.Calls - 1;
  }
  return told;
}

// The bytes that end the line a write stopping before byte `at` cut: 1 (its
// LF) after its CR, none at a line's start, else 2 (CR LF).
uint8_t BytesEndingCutLine(uint16_t at) {
  if (LogBuffer.Text[at] == '\n') return 1;
  return (at == 0 ? FoldState.CutLineEnd == 0 : LogBuffer.Text[at - 1] == '\n') ? 0 : 2;
}

}  // namespace

void AccountFlush(uint16_t written, uint16_t count) {
  uint8_t end = 0;
  if (written < count) {
    end = BytesEndingCutLine(written);
    FoldState.FlushMissedCount += CallsToldAfter(written, count);
  }
  __builtin_memcpy(LogBuffer.Text, end == 1 ? "\n" : "\r\n", 2);  // in one move: what lies beyond NextFree is free
  LogBuffer.NextFree = static_cast<uint16_t>(1 + end);
  LogBuffer.RecordsStart = LogBufferSize;
  FoldState.CutLineEnd = end;
}

void ResetFoldState() {
  ClearText(FoldState.PreviousLine);
  FoldState.RepeatCount = 0;
  FoldState.MissedCount = 0;
  FoldState.FlushMissedCount = 0;
  FoldState.CutLineEnd = 0;
}

void EmptyLogBuffer() {
  const BufferWrite writing;
  LogBuffer.NextFree = 1;
  LogBuffer.RecordsStart = LogBufferSize;
}

bool StoreLine(const CountedText& text) { return StoreText(text, LogBuffer.RecordsStart); }
