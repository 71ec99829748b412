// The settings screen: one line per setting, each shown with the keyword
// that changes it, then the selected functions as ranges of hex numbers.
#include "settings_screen.h"

#include "capture/commands.h"
#include "decode/value_format.h"
#include "keywords.h"
#include "platform/data_areas.h"
#include "shared/console.h"
#include "shared/resident_copy.h"

namespace {

constexpr uint8_t LabelWidth = 21;
constexpr uint8_t ScreenWidth = 79;  // the 80th column would wrap the line
constexpr char RangeIndent[] = "   ";  // and the blank before each range

using Line = FixedText<ScreenWidth>;

void Show(const CountedText& line) {
  WriteCounted(line);
  EndLine();
}

void StartRow(Line& line, const char* label) {
  ClearText(line);
  AppendText(line, "  ");
  AppendText(line, label);
  FitToWidth(line, LabelWidth);
}

// "KEYWORD ON" or "KEYWORD OFF", two blanks after the one before.
void AppendSwitch(Line& line, const char* keyword, uint8_t value) {
  if (line.Length > LabelWidth) AppendText(line, "  ");
  AppendText(line, keyword);
  AppendText(line, value ? " ON" : " OFF");
}

// Every switch of the row, in the order of the keyword table.
void AppendSwitches(Line& line, SettingsRow row) {
  for (const SwitchKeyword& keyword : SwitchKeywords)
    if (keyword.Row == row) AppendSwitch(line, keyword.Name, ReadByte(keyword.Read, keyword.Selector));
}

void SwitchRow(const char* label, SettingsRow row) {
  Line line;
  StartRow(line, label);
  AppendSwitches(line, row);
  Show(line);
}

// The caller and program columns, then the ONLY filter ("*": none).
void OriginRow() {
  FixedText<Command::TextBufferSize - 1> only;
  ReadEntryText(Command::ReadOnlyFilter, 0, only);
  Line line;
  StartRow(line, "Who made the call");
  AppendSwitches(line, SettingsRow::Origin);
  AppendText(line, "  ");
  AppendText(line, OnlyKeyword);
  AppendChar(line, ' ');
  if (only.Length == 0) AppendChar(line, '*');
  AppendText(line, only);
  Show(line);
}

void LoggingRow() {
  Line line;
  StartRow(line, "Logging");
  AppendText(line, ReadByte(Command::ReadLoggingOn) ? "ON" : "OFF");
  AppendText(line, "  (LeftShift-RightShift-L switches it)");
  Show(line);
}

// A name too long for the row goes on a line of its own.
void LogFileRow() {
  FixedText<Command::TextBufferSize - 1> name;
  ReadEntryText(Command::ReadLogFileName, 0, name);
  Line line;
  StartRow(line, "Log file");
  AppendText(line, FileKeyword);
  if (line.Room() > name.Length) {
    AppendChar(line, ' ');
    AppendText(line, name);
    Show(line);
  } else {
    Show(line);
    Show(name);
  }
}

// "WATCH 33 67 2F" in the order they were asked for, or "WATCH none".
void WatchRow() {
  Line line;
  StartRow(line, "Watching");
  AppendText(line, WatchKeyword);
  const uint8_t empty = line.Length;
  for (uint8_t watch = 0; watch != WatchLimit; ++watch) {
    const RegisterFrame regs = CallEntry(Command::ReadWatch, watch);
    if (regs.AL == 0) continue;
    AppendChar(line, ' ');
    Hex2(line, regs.BL);
  }
  if (line.Length == empty) AppendText(line, " none");
  Show(line);
}

void RepeatRow() {
  Line line;
  StartRow(line, "Repeat limit");
  AppendText(line, RepeatKeyword);
  AppendChar(line, ' ');
  FormatDecimal(line, CallEntry(Command::ReadRepeatLimit).BX);
  AppendText(line, "  (alike lines kept before folding)");
  Show(line);
}

// Where the copy's code and data are: moved into upper memory (above the
// conventional memory the BIOS reports in KiB) at installation, or where
// DOS loaded it.
void MemoryRow() {
  const uint16_t segment = ResidentSegment();
  const uint16_t conventionalTop = static_cast<uint16_t>(PeekWord(BdaAddress(BdaField::MemorySize)) << 6);
  Line line;
  StartRow(line, "Resident part");
  AppendText(line, segment >= conventionalTop ? "upper memory" : "conventional memory");
  AppendText(line, " (segment $");
  Hex4(line, segment);
  AppendChar(line, ')');
  Show(line);
}

// Writes the ranges of selected functions on lines that wrap.
class RangeLines {
 public:
  RangeLines() { Start(); }

  void Add(unsigned first, unsigned last) {
    FixedText<6> range;
    AppendChar(range, ' ');
    Hex2(range, static_cast<uint16_t>(first));
    if (last != first) {
      AppendChar(range, '-');
      Hex2(range, static_cast<uint16_t>(last));
    }
    if (line_.Room() < range.Length) Flush();
    AppendText(line_, range);
  }

  void Flush() {
    if (line_.Length > sizeof RangeIndent - 1) Show(line_);
    Start();
  }

 private:
  void Start() {
    ClearText(line_);
    AppendText(line_, RangeIndent);
  }

  Line line_;
};

void FunctionRows() {
  bool selected[0x100];
  unsigned count = 0;
  for (unsigned n = 0; n <= 0xFF; ++n) {
    selected[n] = ReadByte(Command::ReadSelected, static_cast<uint8_t>(n)) != 0;
    if (selected[n]) ++count;
  }
  Line line;
  StartRow(line, "Functions");
  FormatDecimal(line, static_cast<int32_t>(count));
  AppendText(line, count != 0 ? " selected, in hex:" : " selected");
  Show(line);
  RangeLines ranges;
  for (unsigned n = 0; n <= 0xFF; ++n) {
    if (!selected[n]) continue;
    const unsigned first = n;
    while (n < 0xFF && selected[n + 1]) ++n;
    ranges.Add(first, n);
  }
  ranges.Flush();
}

}  // namespace

void ShowSettings() {
  WriteLine("VUZ-TSR settings");
  WriteLine("");
  LoggingRow();
  LogFileRow();
  SwitchRow("Columns", SettingsRow::Columns);
  RepeatRow();
  SwitchRow("Monitors", SettingsRow::Monitors);
  WatchRow();
  SwitchRow("Sound", SettingsRow::Sound);
  SwitchRow("Handle read/write", SettingsRow::ReadWrite);
  SwitchRow("Failed calls", SettingsRow::FailedCalls);
  MemoryRow();
  OriginRow();
  FunctionRows();
}
