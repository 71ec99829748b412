// The log file: flushing the buffer into it, its headings, clearing it. The
// file is opened and closed within each flush or clearing, never held open.
#include "capture/log_file.h"

#include "capture/log_line.h"
#include "capture/resident_settings.h"
#include "capture/signals.h"
#include "platform/dos_services.h"
#include "resident/popups.h"

extern "C" {
constinit FixedText<MaxLogFileName> LogFileName{};
constinit uint8_t AppendMode = 0;
constinit uint8_t FlushPopupNo = 0;
}

namespace {

constexpr uint16_t FileNotFound = 2;  // DOS error code

// The bytes of the buffer that reached the file.
uint16_t WriteBuffer(uint16_t count) {
  const NulLogFileName name;
  DosResult file = DosOpenFile(name.Chars, OpenReadWrite);
  if (file.Ok) {
    if (!DosSeekFile(file.Value, SeekOrigin::End, 0)) {
      DosCloseFile(file.Value);
      return 0;
    }
  } else {
    // Only a file that is not there is created: an open that failed for any
    // other reason (a drive not ready, say) must not empty the log.
    if (file.Value != FileNotFound) return 0;
    file = DosCreateFile(name.Chars, 0);
    if (!file.Ok) return 0;
  }
  const DosResult written = DosWriteFile(file.Value, LogBuffer.Text, count);
  DosCloseFile(file.Value);
  return written.Ok && written.Value <= count ? written.Value : 0;
}

}  // namespace

NulLogFileName::NulLogFileName() {
  __builtin_memcpy(Chars, LogFileName.Chars(), LogFileName.Length);
  Chars[LogFileName.Length] = '\0';
}

namespace {

void WritePendingLines() {
  const BufferWrite writing;
  const uint16_t count = static_cast<uint16_t>(LogBuffer.NextFree - 1);
  AccountFlush(WriteBuffer(count), count);
}

void FlushIfPending() {
  if (LogBuffer.NextFree > 1) WritePendingLines();
}

}  // namespace

void FlushLogBuffer(RegisterFrame&) { WritePendingLines(); }

// The first flush makes room for the notices, the second writes them.
uint32_t FlushBeforeLeaving() {
  FlushIfPending();
  StoreUntoldNotices();
  FlushIfPending();
  return FoldState.FlushMissedCount;
}

namespace {

// A box: one row of titled columns, framed with line-drawing characters.
// A column is shown when the line columns it stands for are; its title is
// padded to its width. The caller and program columns lie beyond the box's
// 80 characters, as they lie beyond the other columns of a line.
struct BoxColumn {
  LineColumns Shown;  // NoColumns: always shown
  uint8_t Width;      // 0: what the other columns leave of the line
};

struct Box {
  const BoxColumn* Columns;
  uint8_t Count;
  const char* Titles;  // one a column, each ended by a NUL
};

constexpr uint8_t BoxWidth = 80;

// With the time and date shown, the Information title is still whole.
constexpr BoxColumn HeadingColumns[] = {
    {InterruptColumn, 3}, {FunctionColumn, 3}, {NoColumns, 19}, {NoColumns, 0},
    {TimeColumn, 10},     {DateColumn, 8},     {CallerColumn, 9}, {ProgramColumn, 8},
};
constexpr Box HeadingBox{HeadingColumns, sizeof HeadingColumns / sizeof HeadingColumns[0],
                         "In#\0Fn#\0Operation\0Information sent -> returned\0Time\0Date\0Caller\0Program"};

constexpr BoxColumn SessionColumn[] = {{NoColumns, 31}};
constexpr Box SessionBox{SessionColumn, sizeof SessionColumn / sizeof SessionColumn[0], "    New log session started"};

// Each row's left edge, bar between two columns, right edge and fill.
constexpr char BoxEdges[][5] = {"\xDA\xC2\xBF\xC4", "\xB3\xB3\xB3 ", "\xC0\xC1\xD9\xC4"};
constexpr uint8_t TitleRow = 1;

bool Shown(const BoxColumn& column, LineColumns shown) { return (column.Shown & shown) == column.Shown; }
bool WithinWidth(const BoxColumn& column) { return !(column.Shown & (CallerColumn | ProgramColumn)); }

// The box's three lines, then an empty one.
void DrawBox(const Box& box, LineColumns shown) {
  uint8_t restWidth = BoxWidth - 1;  // less the left edge, then each column with the bar on its right
  for (uint8_t i = 0; i != box.Count; ++i)
    if (Shown(box.Columns[i], shown) && WithinWidth(box.Columns[i])) restWidth = static_cast<uint8_t>(restWidth - box.Columns[i].Width - 1);
  for (uint8_t row = 0; row != sizeof BoxEdges / sizeof BoxEdges[0]; ++row) {
    const char* edges = BoxEdges[row];
    LineText line;
    char edge = edges[0];
    for (uint8_t i = 0; i != box.Count; ++i) {
      const BoxColumn& column = box.Columns[i];
      if (!Shown(column, shown)) continue;
      AppendChar(line, edge);
      edge = edges[1];
      const uint8_t end = static_cast<uint8_t>(line.Length + (column.Width != 0 ? column.Width : restWidth));
      if (row == TitleRow) AppendListItem(line, box.Titles, i);
      if (line.Length < end) AppendRepeated(line, edges[3], static_cast<uint8_t>(end - line.Length));
    }
    AppendChar(line, edges[2]);
    AppendPlainLine(line);
  }
  AppendPlainLine(FixedText<1>{});
}

}  // namespace

// The titles are those of the columns a call's line has at this moment.
void WriteSessionHeader() {
  if (AppendMode) {
    AppendPlainLine(FixedText<1>{});
    DrawBox(SessionBox, NoColumns);
  }
  DrawBox(HeadingBox, CallLineColumns());
}

void ClearLogFile(RegisterFrame&) {
  DisablePopups();
  {
    const BufferWrite writing;
    const NulLogFileName name;
    const DosResult file = DosCreateFile(name.Chars, 0);
    if (file.Ok) {
      DosCloseFile(file.Value);
      if (ResidentSettings.SoundOn) ClearTones();
    }
    EmptyLogBuffer();
    ResetFoldState();
  }
  EnablePopups();
  AppendMode = 0;
  WriteSessionHeader();
}
