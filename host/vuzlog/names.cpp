// The host's name tables.
#include "names.h"

#include <algorithm>

#include "call_line.h"
#include "decode/function_names.h"
#include "dos_functions.h"

namespace {

// Finds names for error codes and interrupt functions in two constant tables and writes them into
// the text of a call line. LineWithNames formats the record first, then replaces a generic
// Operation text, then inserts the error's name behind its number. That order works because the
// first change keeps the line's length, so positions taken from the record still fit for the
// second. A code or function without an entry leaves its part of the line as it was.
struct ErrorNameEntry {
  unsigned Code;
  std::string_view Name;
};

// DOS's extended error codes; 19 to 31 are the critical errors.
constexpr ErrorNameEntry ErrorNames[] = {
    {1, "invalid function"},
    {2, "file not found"},
    {3, "path not found"},
    {4, "too many open files"},
    {5, "access denied"},
    {6, "invalid handle"},
    {7, "memory control blocks destroyed"},
    {8, "not enough memory"},
    {9, "invalid memory block"},
    {10, "bad environment"},
    {11, "bad format"},
    {12, "invalid access code"},
    {13, "invalid data"},
    {15, "invalid drive"},
    {16, "attempt to remove the current directory"},
    {17, "not the same device"},
    {18, "no more files"},
    {19, "write-protected disk"},
    {20, "unknown unit"},
    {21, "drive not ready"},
    {22, "unknown command"},
    {23, "CRC error"},
    {24, "bad request length"},
    {25, "seek error"},
    {26, "not a DOS disk"},
    {27, "sector not found"},
    {28, "out of paper"},
    {29, "write fault"},
    {30, "read fault"},
    {31, "general failure"},
    {32, "sharing violation"},
    {33, "lock violation"},
    {36, "sharing buffer exceeded"},
    {50, "not supported"},
    {80, "file exists"},
    {82, "cannot make directory entry"},
    {83, "fail on INT 24h"},
    {84, "out of structures"},
    {85, "already assigned"},
    {86, "invalid password"},
    {87, "invalid parameter"},
};

// A function is named by AX when Mask is FFFFh, by AH when it is FF00h.
struct InterruptFunction {
  uint8_t Interrupt;
  // The bits that Mask clears must be zero here, or the row can never match: the lookup compares
  // the masked AX with this value.
  uint16_t Ax;
  uint16_t Mask;
  std::string_view Name;
};
// AL is left out of the comparison: under INT 10h, AX 0E41h masks to 0E00h and finds "Teletype
// Output".
constexpr uint16_t ByAh = 0xFF00;
// AL is part of the function's number: under INT 2Fh, 1687h has a name and 1688h has none.
constexpr uint16_t ByAx = 0xFFFF;

// Keep new names short: LineWithNames cuts them to the width of the Operation column, and the
// asterisk of a failed call overwrites whatever character stands at its place.
constexpr InterruptFunction InterruptFunctions[] = {
    // video
    {0x10, 0x0000, ByAh, "Set Video Mode"},
    {0x10, 0x0100, ByAh, "Set Cursor Shape"},
    {0x10, 0x0200, ByAh, "Set Cursor Position"},
    {0x10, 0x0300, ByAh, "Get Cursor Position"},
    {0x10, 0x0500, ByAh, "Select Display Page"},
    {0x10, 0x0600, ByAh, "Scroll Window Up"},
    {0x10, 0x0700, ByAh, "Scroll Window Down"},
    {0x10, 0x0800, ByAh, "Read Char & Attrib"},
    {0x10, 0x0900, ByAh, "Write Char & Attrib"},
    {0x10, 0x0A00, ByAh, "Write Character"},
    {0x10, 0x0B00, ByAh, "Set Color Palette"},
    {0x10, 0x0C00, ByAh, "Write Pixel"},
    {0x10, 0x0D00, ByAh, "Read Pixel"},
    {0x10, 0x0E00, ByAh, "Teletype Output"},
    {0x10, 0x0F00, ByAh, "Get Video Mode"},
    {0x10, 0x1000, ByAh, "Palette Registers"},
    {0x10, 0x1100, ByAh, "Character Generator"},
    {0x10, 0x1200, ByAh, "Video Subsystem Cfg"},
    {0x10, 0x1300, ByAh, "Write String"},
    {0x10, 0x1A00, ByAh, "Display Combination"},
    // disk
    {0x13, 0x0000, ByAh, "Reset Disk System"},
    {0x13, 0x0100, ByAh, "Get Disk Status"},
    {0x13, 0x0200, ByAh, "Read Sectors"},
    {0x13, 0x0300, ByAh, "Write Sectors"},
    {0x13, 0x0400, ByAh, "Verify Sectors"},
    {0x13, 0x0500, ByAh, "Format Track"},
    {0x13, 0x0800, ByAh, "Get Drive Params"},
    {0x13, 0x1500, ByAh, "Get Disk Type"},
    {0x13, 0x1600, ByAh, "Disk Change Status"},
    {0x13, 0x4100, ByAh, "Check Extensions"},
    {0x13, 0x4200, ByAh, "Extended Read"},
    {0x13, 0x4300, ByAh, "Extended Write"},
    {0x13, 0x4800, ByAh, "Ext Drive Params"},
    // system services
    {0x15, 0x4F00, ByAh, "Keyboard Intercept"},
    {0x15, 0x8600, ByAh, "Wait"},
    {0x15, 0x8700, ByAh, "Move Extended Mem"},
    {0x15, 0x8800, ByAh, "Get Extended Mem"},
    {0x15, 0x9000, ByAh, "Device Busy"},
    {0x15, 0x9100, ByAh, "Interrupt Complete"},
    {0x15, 0xC000, ByAh, "Get System Config"},
    {0x15, 0xE801, ByAx, "Get Memory Size"},
    {0x15, 0xE820, ByAx, "Query Memory Map"},
    // keyboard
    {0x16, 0x0000, ByAh, "Read Key"},
    {0x16, 0x0100, ByAh, "Check Key"},
    {0x16, 0x0200, ByAh, "Get Shift Flags"},
    {0x16, 0x0300, ByAh, "Set Typematic Rate"},
    {0x16, 0x0500, ByAh, "Store Key"},
    {0x16, 0x1000, ByAh, "Read Extended Key"},
    {0x16, 0x1100, ByAh, "Check Extended Key"},
    {0x16, 0x1200, ByAh, "Get Ext Shift Flags"},
    // clock
    {0x1A, 0x0000, ByAh, "Get Tick Count"},
    {0x1A, 0x0100, ByAh, "Set Tick Count"},
    {0x1A, 0x0200, ByAh, "Get RTC Time"},
    {0x1A, 0x0300, ByAh, "Set RTC Time"},
    {0x1A, 0x0400, ByAh, "Get RTC Date"},
    {0x1A, 0x0500, ByAh, "Set RTC Date"},
    {0x1A, 0x0600, ByAh, "Set RTC Alarm"},
    {0x1A, 0x0700, ByAh, "Reset RTC Alarm"},
    // multiplex
    {0x2F, 0x0100, ByAx, "Print Installed?"},
    {0x2F, 0x0600, ByAx, "Assign Installed?"},
    {0x2F, 0x1000, ByAx, "Share Installed?"},
    {0x2F, 0x1100, ByAx, "Redirector Instld?"},
    {0x2F, 0x1400, ByAx, "Nlsfunc Installed?"},
    {0x2F, 0x1600, ByAx, "Windows Installed?"},
    {0x2F, 0x1680, ByAx, "Release Time Slice"},
    {0x2F, 0x1687, ByAx, "Get DPMI Entry"},
    {0x2F, 0x1A00, ByAx, "Ansi Installed?"},
    {0x2F, 0x4300, ByAx, "XMS Installed?"},
    {0x2F, 0x4310, ByAx, "Get XMS Entry"},
    {0x2F, 0x4A01, ByAx, "Query Free HMA"},
    {0x2F, 0x4A02, ByAx, "Allocate HMA"},
    {0x2F, 0xAE00, ByAx, "Command Line Check"},
    {0x2F, 0xB700, ByAx, "Append Installed?"},
    // mouse
    {0x33, 0x0000, ByAx, "Reset Mouse"},
    {0x33, 0x0001, ByAx, "Show Mouse Cursor"},
    {0x33, 0x0002, ByAx, "Hide Mouse Cursor"},
    {0x33, 0x0003, ByAx, "Get Mouse Position"},
    {0x33, 0x0004, ByAx, "Set Mouse Position"},
    {0x33, 0x0005, ByAx, "Get Button Press"},
    {0x33, 0x0006, ByAx, "Get Button Release"},
    {0x33, 0x0007, ByAx, "Set Horiz Range"},
    {0x33, 0x0008, ByAx, "Set Vert Range"},
    {0x33, 0x0009, ByAx, "Set Graphics Cursor"},
    {0x33, 0x000A, ByAx, "Set Text Cursor"},
    {0x33, 0x000B, ByAx, "Read Motion Counter"},
    {0x33, 0x000C, ByAx, "Set Event Handler"},
    {0x33, 0x000F, ByAx, "Set Mickey Ratio"},
    {0x33, 0x0014, ByAx, "Swap Event Handler"},
    {0x33, 0x0015, ByAx, "Get State Size"},
    {0x33, 0x0016, ByAx, "Save Mouse State"},
    {0x33, 0x0017, ByAx, "Restore Mouse State"},
    {0x33, 0x001A, ByAx, "Set Sensitivity"},
    {0x33, 0x0021, ByAx, "Software Reset"},
    {0x33, 0x0024, ByAx, "Get Driver Info"},
    // expanded memory
    {0x67, 0x4000, ByAh, "EMS Get Status"},
    {0x67, 0x4100, ByAh, "EMS Get Page Frame"},
    {0x67, 0x4200, ByAh, "EMS Get Page Count"},
    {0x67, 0x4300, ByAh, "EMS Allocate Pages"},
    {0x67, 0x4400, ByAh, "EMS Map Page"},
    {0x67, 0x4500, ByAh, "EMS Release Pages"},
    {0x67, 0x4600, ByAh, "EMS Get Version"},
    {0x67, 0x4700, ByAh, "EMS Save Page Map"},
    {0x67, 0x4800, ByAh, "EMS Restore Map"},
    {0x67, 0x4B00, ByAh, "EMS Handle Count"},
    {0x67, 0x4C00, ByAh, "EMS Handle Pages"},
    {0x67, 0x4D00, ByAh, "EMS All Handle Pgs"},
    {0x67, 0x4E00, ByAh, "EMS Page Map"},
    {0x67, 0x5000, ByAh, "EMS Map Multiple"},
    {0x67, 0x5100, ByAh, "EMS Reallocate"},
    {0x67, 0x5300, ByAh, "EMS Handle Name"},
    {0x67, 0x5800, ByAh, "EMS Mappable Array"},
    {0x67, 0x5900, ByAh, "EMS Hardware Info"},
    {0x67, 0x5A00, ByAh, "EMS Alloc Raw Pages"},
};


// Either column is enough: both stand behind the body with padding in between, and the record's
// Text leaves that padding out.
bool IsClockLine(const LogRecord& record) { return record.Layout.Time || record.Layout.Date; }

// Puts `text` in at `at`; in a line with clock columns as many blanks of the
// padding before them go as there are.
void InsertKeepingColumns(std::string& line, std::size_t at, std::size_t bodyEnd, bool clock, const std::string& text) {
  // `at` lies within the body, so the insertion moves the body's end, and with it the start of the
  // padding, to bodyEnd + text.size().
  line.insert(at, text);
  // Without a clock column nothing is taken out, and the line grows by the whole text.
  if (!clock) return;
  const std::size_t padEnd = line.find_first_not_of(' ', bodyEnd + text.size());
  // One blank stays, so that the body and the next column do not run together. " (file not found)"
  // has 17 characters: with 30 blanks of padding 17 go and the clock keeps its place; with 10 only
  // 9 go and the clock moves right by 8. The body must be followed by at least one blank, as the
  // subtraction is unsigned.
  const std::size_t blanks = std::min(text.size(), padEnd - (bodyEnd + text.size()) - 1);
  line.erase(bodyEnd + text.size(), blanks);
}

}  // namespace

// Codes missing from the table, such as 14 or 34, give nothing, and the line then shows just the
// number.
std::optional<std::string_view> ErrorName(unsigned code) {
  for (const ErrorNameEntry& e : ErrorNames)
    if (e.Code == code) return e.Name;
  return std::nullopt;
}

// A row that matches the full AX returns at once, while a row that matches AH is only remembered
// until the whole table has been searched. An exact match therefore wins wherever its row stands,
// and the two sorts of row can be mixed freely.
std::optional<std::string_view> InterruptFunctionName(uint8_t interrupt, uint16_t ax) {
  const InterruptFunction* byAh = nullptr;
  for (const InterruptFunction& f : InterruptFunctions) {
    if (f.Interrupt != interrupt || (ax & f.Mask) != f.Ax) continue;
    if (f.Mask == ByAx) return f.Name;
    byAh = &f;
  }
  if (byAh == nullptr) return std::nullopt;
  return byAh->Name;
}

std::string LineWithNames(const LogRecord& record) {
  std::string line = FormatRecord(record);
  // Headings, notices and empty lines have no Operation or Information column to work on and go
  // back as FormatRecord wrote them.
  if (record.Kind != LineKind::Call) return line;
  const CallLine call = ReadCall(record);
  const std::size_t bodyStart = BodyColumn(record);
  if (const auto generic = ReadGenericOperation(call.Operation)) {
    if (const auto name = InterruptFunctionName(generic->Interrupt, generic->Ax)) {
      std::string column(*name);
      // Brought to the column's exact width, the name replaces the old text without changing the
      // line's length, so the offsets used for the error name below still hold.
      column.resize(OperationColumnWidth, ' ');
      // The replacement covers the whole column, including the failure mark, so the mark has to be
      // put back.
      if (call.Failed) column[FailureMarkColumn] = '*';
      line.replace(bodyStart, OperationColumnWidth, column);
    }
  }
  if (const auto code = ErrorCode(call.Information)) {
    if (const auto name = ErrorName(*code)) {
      // The place just past the number: with "Error 2" at the start of the Information text it is
      // 0 + 6 + 1 = 7, with "Error 32" it is 8. This counts on the number being written in plain
      // decimal without leading zeros, and on ErrorCode having read it from the first "Error " in
      // the text.
      const std::size_t inInformation = call.Information.find("Error ") + 6 + std::to_string(*code).size();
      // Information follows the Operation column directly, so its offset is added to that column's
      // width. The body's end comes from record.Text, which still fits because the line's length
      // has not changed so far.
      InsertKeepingColumns(line, bodyStart + OperationColumnWidth + inInformation, bodyStart + record.Text.size(),
                           IsClockLine(record), " (" + std::string(*name) + ")");
    }
  }
  return line;
}
