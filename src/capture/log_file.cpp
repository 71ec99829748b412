// The log file: flushing the buffer into it, its headings, clearing it. The
// file is opened and closed within each flush or clearing, never held open.
#include "capture/log_file.h"

#include "capture/log_line.h"
#include "capture/resident_settings.h"
#include "capture/signals.h"
#include "decode/value_format.h"
#include "platform/dos_services.h"
#include "resident/popups.h"

extern "C" {
constinit FixedText<MaxLogFileName> LogFileName{};
constinit uint8_t AppendMode = 0;
constinit uint8_t FlushPopupNo = 0;
}

namespace {

constexpr char BoxBar = '\xB3';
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

void BorderLine(const CountedText& text, char left, char right, char junction) {
  LineText line;
  for (uint8_t i = 0; i != text.Length; ++i)
    AppendChar(line, i == 0 ? left : i + 1 == text.Length ? right : text.Chars()[i] == BoxBar ? junction : '\xC4');
  AppendPlainLine(line);
}

void DrawBox(const CountedText& text) {
  BorderLine(text, '\xDA', '\xBF', '\xC2');
  AppendPlainLine(text);
  BorderLine(text, '\xC0', '\xD9', '\xC1');
  AppendPlainLine(FixedText<1>{});
}

// The titles are those of the columns a call's line has at this moment.
void WriteSessionHeader() {
  const LineColumns columns = CallLineColumns();
  FixedText<MaxLineLength> box;
  if (AppendMode) {
    AppendPlainLine(box);
    ::AppendText(box, "\xB3    New log session started    \xB3");
    DrawBox(box);
    ClearText(box);
  }
  if (columns & InterruptColumn) ::AppendText(box, "\xB3In#");
  if (columns & FunctionColumn) ::AppendText(box, "\xB3" "Fn#");
  ::AppendText(box, "\xB3Operation          \xB3Information sent -> returned");
  const bool time = columns & TimeColumn;
  const bool date = columns & DateColumn;
  FitToWidth(box, static_cast<uint8_t>(79 - (time ? 11 : 0) - (date ? 9 : 0)));
  if (time) ::AppendText(box, "\xB3Time      ");
  if (date) ::AppendText(box, "\xB3" "Date    ");
  if (columns & CallerColumn) ::AppendText(box, "\xB3" "Caller   ");
  if (columns & ProgramColumn) ::AppendText(box, "\xB3Program ");
  AppendChar(box, BoxBar);
  DrawBox(box);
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
