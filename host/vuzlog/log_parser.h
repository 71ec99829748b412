// Reading a VUZ-TSR log: every line of the file as a record, and the line
// written back from its record. Only what the resident program writes is
// accepted: heading boxes, call and monitor lines in any of the column layouts,
// and the notices of folded and lost lines.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The columns a heading announces, and that a line is laid out in.
struct Columns {
  bool Interrupt = false;
  bool Function = false;
  bool Time = false;
  bool Date = false;
  bool Caller = false;   // after all of the above, at column 81
  bool Program = false;  // then the program's name
  bool operator==(const Columns&) const = default;
};

enum class LineKind { Empty, TopBorder, BoxText, BottomBorder, Notice, Call };

enum class NoticeKind { Repeated, BufferFull, WriteFailed };

struct LogRecord {
  LineKind Kind = LineKind::Empty;
  std::size_t LineNumber = 0;  // 1-based
  // BoxText, TopBorder, BottomBorder: the boxed line. Call: the body, the
  // Operation column and the Information column; with a time or date column
  // without the blanks that pad it.
  std::string Text;
  // Call: the layout of this line, and what its number columns show.
  Columns Layout;
  uint8_t InterruptColumn = 0;
  uint8_t FunctionColumn = 0;
  std::string Time, Date;        // as shown, when their column is
  std::string Caller, Program;   // as shown, when their column is
  // Notice.
  NoticeKind Notice = NoticeKind::Repeated;
  uint64_t Count = 0;
};

// A file that is not such a log, named by its line.
struct ParseError : std::runtime_error {
  // Line 0: the file as a whole.
  ParseError(std::size_t line, const std::string& message);
};

// Reads a log line by line, so that a growing file can be read as it grows.
class LogParser {
 public:
  // One line without its CR LF.
  LogRecord Parse(std::string_view line);
  std::size_t LinesRead() const { return lineNumber_; }

 private:
  LogRecord ParseBoxText(std::string_view line);
  LogRecord ParseCall(std::string_view line);
  void Fail(const std::string& message) const;

  std::size_t lineNumber_ = 0;
  std::optional<Columns> heading_;
  std::vector<Columns> layouts_;           // the order to try them in, after this heading
  std::vector<Columns> plainLayouts_;      // those without the caller and program columns, for short lines
  std::string boxText_;                    // the boxed line of the box being read
  LineKind previous_ = LineKind::Empty;
  std::string pendingTop_;                 // a top border waiting for its line
};

// Parses every line of `bytes` that ends in CR LF and hands on its record;
// returns how many bytes that took. A NUL byte, or a line that ends in LF
// alone, is a ParseError.
std::size_t ParseCompleteLines(LogParser& parser, std::string_view bytes, const std::function<void(LogRecord&&)>& take);

// A whole file: every line must end in CR LF. An empty, binary or truncated
// file is a ParseError.
std::vector<LogRecord> ParseLog(std::string_view bytes);

// The line as the resident program wrote it, without CR LF.
std::string FormatRecord(const LogRecord& record);

// Where a call line's body starts: after its number columns, or the one blank.
std::size_t BodyColumn(const LogRecord& record);

// Two upper-case hexadecimal digits, as the number columns show them.
std::string Hex2(unsigned value);

// The title line of a heading with these columns.
std::string TitleLine(const Columns& columns);
