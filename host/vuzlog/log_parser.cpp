// Reading the lines of a log and writing them back.
#include "log_parser.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "capture/log_line.h"
#include "decode/function_names.h"

namespace {

// Reads log lines into records and writes records back as lines. LogParser::Parse tells the kind
// of each line and checks that boxes come as top border, text and bottom border. A title box sets
// the heading, from which LayoutsToTry orders the column layouts that ParseCall then tries on each
// call line until one fits. The parser keeps the previous kind, the open box and the heading
// between lines, so one parser must see the lines in order. ParseCompleteLines cuts bytes into
// lines for it, and ParseLog adds the checks for a whole file.
constexpr char Bar = '\xB3';
constexpr std::size_t ClockLineLength = 79;
const std::string SessionBox = "\xB3    New log session started    \xB3";

struct NoticeText {
  NoticeKind Kind;
  std::string_view Lead, Noun;
};
// FormatRecord picks an entry by the numeric value of its NoticeKind, so the entries must stand in
// the order of that enum. The nouns are singular; the "s" is added by count.
constexpr NoticeText NoticeTexts[] = {
    {NoticeKind::Repeated, "< call repeated ", " more time"},
    {NoticeKind::BufferFull, "< buffer was full - missed ", " line"},
    {NoticeKind::WriteFailed, "< log file write failed - missed ", " line"},
};

LogRecord Record(LineKind kind, std::string_view text = {}) {
  LogRecord record;
  record.Kind = kind;
  record.Text = text;
  return record;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Capitals only, matching what Hex2 writes.
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F'); }

// Digits and separators as the clock columns write them: "99:99:99.99",
// "99/99/99".
bool IsClockText(std::string_view text, std::string_view shape) {
  // A '9' in the shape stands for any digit and every other character for itself. Only the form is
  // checked, not whether the hour or month exists.
  if (text.size() != shape.size()) return false;
  for (std::size_t i = 0; i != shape.size(); ++i)
    if (shape[i] == '9' ? !IsDigit(text[i]) : text[i] != shape[i]) return false;
  return true;
}
constexpr std::string_view TimeShape = "99:99:99.99";
constexpr std::string_view DateShape = "99/99/99";

// The width a line is fitted to before its clock columns.
std::size_t FittedWidth(const Columns& c) { return c.Time ? (c.Date ? 58 : 67) : 70; }

// Time and date at their places in a 79-character line.
bool HasClock(std::string_view line, bool time, bool date) {
  if (!time && !date) return true;
  // The length is compared first, so the fixed positions read after it exist.
  if (line.size() != ClockLineLength || line[FittedWidth({.Time = time, .Date = date})] != ' ') return false;
  if (time && !IsClockText(line.substr(FittedWidth({.Time = time, .Date = date}) + 1, 11), TimeShape)) return false;
  return !date || (line[70] == ' ' && IsClockText(line.substr(71), DateShape));
}

// " $HH" repeated `count` times, then a blank.
bool HasNumberPrefix(std::string_view line, std::size_t count) {
  // Two columns take nine characters, as in " $21 $3D ", the last one being the blank before the
  // body.
  if (line.size() < count * 4 + 1) return false;
  for (std::size_t i = 0; i != count; ++i) {
    const std::string_view n = line.substr(i * 4, 4);
    if (n[0] != ' ' || n[1] != '$' || !IsHexDigit(n[2]) || !IsHexDigit(n[3])) return false;
  }
  return line[count * 4] == ' ';
}

// Reads two characters without looking at the length; ParseCall gets here only after
// HasNumberPrefix has found two hex digits there.
uint8_t HexByte(std::string_view digits) {
  unsigned value = 0;
  std::from_chars(digits.data(), digits.data() + 2, value, 16);
  return static_cast<uint8_t>(value);
}

// Draws the border that belongs to a box's text: a junction wherever the text has a bar inside,
// corners at both ends. The text must not be empty, as front and back are written.
std::string Border(std::string_view text, char left, char right, char junction) {
  std::string border(text.size(), '\xC4');
  for (std::size_t i = 1; i + 1 < text.size(); ++i)
    if (text[i] == Bar) border[i] = junction;
  border.front() = left;
  border.back() = right;
  return border;
}

// Tells a border by its characters only. Whether it fits the box is decided later, by comparing it
// with what Border makes of the text.
bool IsBorder(std::string_view line, char left) {
  return line.size() >= 2 && line[0] == left &&
         std::all_of(line.begin() + 1, line.end(), [](char c) {
           return c == '\xC4' || c == '\xC2' || c == '\xC1' || c == '\xBF' || c == '\xD9';
         });
}

// Every layout a line can have, in the order they are tried: a caller column
// at its place means that column, whatever the heading says (it can be
// switched on between headings); then the heading's program column or none
// (a long line without one can look like one with it); then time and date at
// their places mean those columns, whatever the heading says, and both
// before one alone; among the number columns the heading's come first.
std::vector<Columns> LayoutsToTry(const std::optional<Columns>& heading) {
  std::vector<Columns> layouts;
  // Each of the six columns is one bit, giving 64 layouts. Counting down puts those with more
  // columns first, and the stable sort keeps that order among equal ranks.
  for (int bits = 63; bits >= 0; --bits)
    layouts.push_back({.Interrupt = (bits & 8) != 0, .Function = (bits & 4) != 0, .Time = (bits & 2) != 0,
                       .Date = (bits & 1) != 0, .Caller = (bits & 32) != 0, .Program = (bits & 16) != 0});
  const Columns h = heading.value_or(Columns{});
  auto rank = [&](const Columns& c) {
    const int clock = c.Time ? (c.Date ? 0 : 1) : (c.Date ? 2 : 3);
    const int origin = c.Caller ? (c.Program == h.Program ? 0 : 1) : c.Program == h.Program ? 2 : 3;
    // Clock and number parts together reach at most 7, so origin always outweighs them. A caller
    // with the heading's program column, time alone and the heading's numbers ranks 0 + 2 + 0 = 2;
    // no caller, but both clocks, ranks at least 16.
    return origin * 8 + clock * 2 + (c.Interrupt == h.Interrupt && c.Function == h.Function ? 0 : 1);
  };
  std::stable_sort(layouts.begin(), layouts.end(), [&](const Columns& a, const Columns& b) { return rank(a) < rank(b); });
  return layouts;
}

bool HasOrigin(const Columns& c) { return c.Caller || c.Program; }

// "SSSS:OOOO", as the caller column shows it.
bool IsAddress(std::string_view text) {
  return text.size() == 9 && text[4] == ':' && std::all_of(text.begin(), text.begin() + 4, IsHexDigit) &&
         std::all_of(text.begin() + 5, text.end(), IsHexDigit);
}

struct OriginColumns {
  std::string_view Caller, Program;
};

// The caller and program columns after the first ClockLineLength characters,
// as the layout has them; false when the line does not.
bool ReadOrigin(std::string_view line, const Columns& c, OriginColumns& record) {
  if (line.size() <= ClockLineLength || line[ClockLineLength] != ' ') return false;
  std::string_view rest = line.substr(ClockLineLength + 1);
  if (c.Caller) {
    if (!IsAddress(rest.substr(0, 9))) return false;
    record.Caller = rest.substr(0, 9);
    rest.remove_prefix(9);
    if (c.Program) {
      if (rest.empty() || rest[0] != ' ') return false;
      rest.remove_prefix(1);
    }
  }
  if (c.Program) {
    // The name must be the whole remainder: not empty, not too long and without a blank.
    if (rest.empty() || rest.size() > ProgramNameLength || rest.find(' ') != std::string_view::npos) return false;
    record.Program = rest;
    rest = {};
  }
  // Anything left over refuses the layout, so "1234:0056 EDIT" does not pass as a caller column
  // alone.
  return rest.empty();
}

std::size_t NumberCount(const Columns& c) { return (c.Interrupt ? 1 : 0) + (c.Function ? 1 : 0); }

// " $HH" for each number column and a blank, or one blank alone.
std::size_t PrefixLength(const Columns& c) { return NumberCount(c) * 4 + 1; }

std::optional<LogRecord> ParseNotice(std::string_view line) {
  // The first character that is not blank must stand exactly at FoldWidth; a line of blanks fails
  // this too.
  if (line.size() <= FoldWidth || line.find_first_not_of(' ') != FoldWidth) return std::nullopt;
  const std::string_view text = line.substr(FoldWidth);
  for (const NoticeText& n : NoticeTexts) {
    if (!text.starts_with(n.Lead)) continue;
    const std::string_view rest = text.substr(n.Lead.size());
    const std::size_t digits = std::min(rest.find_first_not_of("0123456789"), rest.size());
    // No leading zeros, because FormatRecord would not write them and the line could not be
    // reproduced.
    if (digits == 0 || (digits > 1 && rest[0] == '0')) return std::nullopt;
    uint64_t count = 0;
    // A count too large for 64 bits makes this no notice, and Parse then tries the line as a call.
    if (std::from_chars(rest.data(), rest.data() + digits, count).ec != std::errc()) return std::nullopt;
    LogRecord record = Record(LineKind::Notice);
    record.Notice = n.Kind;
    record.Count = count;
    // The ending must match the count: "1 more time >" but "2 more times >".
    if (rest.substr(digits) != std::string(n.Noun) + (count > 1 ? "s" : "") + " >") return std::nullopt;
    return record;
  }
  return std::nullopt;
}

}  // namespace

ParseError::ParseError(std::size_t line, const std::string& message)
    : std::runtime_error(line == 0 ? message : "line " + std::to_string(line) + ": " + message) {}

// Only the low eight bits are shown: 1A5h gives "A5".
std::string Hex2(unsigned value) {
  constexpr char Digits[] = "0123456789ABCDEF";
  return {Digits[(value >> 4) & 15], Digits[value & 15]};
}

std::string TitleLine(const Columns& c) {
  // The bar is a separate literal before "Fn#" because F is a hex digit and would be read as part
  // of the \xB3 escape. The same goes for "Date" and "Caller" below.
  std::string title = std::string(c.Interrupt ? "\xB3In#" : "") + (c.Function ? "\xB3" "Fn#" : "") +
                      "\xB3Operation          \xB3Information sent -> returned";
  // Leaves room for the clock titles, 11 characters for time and 9 for date, so that whatever
  // follows them starts at column 79.
  title.resize(79 - (c.Time ? 11 : 0) - (c.Date ? 9 : 0), ' ');
  return title + (c.Time ? "\xB3Time      " : "") + (c.Date ? "\xB3" "Date    " : "") +
         (c.Caller ? "\xB3" "Caller   " : "") + (c.Program ? "\xB3Program " : "") + Bar;
}

void LogParser::Fail(const std::string& message) const { throw ParseError(lineNumber_, message); }

LogRecord LogParser::Parse(std::string_view line) {
  // Counted before anything is checked, so that Fail names the line being read.
  ++lineNumber_;
  // previous_ itself changes only at the end, since ParseBoxText still needs the kind of the line
  // before.
  const LineKind before = previous_;
  LogRecord record;
  if (line.empty()) {
    record.Kind = LineKind::Empty;
  } else if (IsBorder(line, '\xDA')) {
    record = Record(LineKind::TopBorder, line);
  } else if (line[0] == Bar) {
    record = ParseBoxText(line);
  } else if (IsBorder(line, '\xC0')) {
    if (before != LineKind::BoxText) Fail("a box's bottom border without its line");
    record = Record(LineKind::BottomBorder, line);
    if (line != Border(boxText_, '\xC0', '\xD9', '\xC1')) Fail("the box border does not fit its line");
  } else if (auto notice = ParseNotice(line)) {
    record = *notice;
  } else {
    // Comes last because ParseCall throws when nothing fits, while the tests above merely decline.
    record = ParseCall(line);
  }
  // A box admits nothing between its three lines, not even an empty one.
  if (before == LineKind::TopBorder && record.Kind != LineKind::BoxText) Fail("a box's top border without its line");
  if (before == LineKind::BoxText && record.Kind != LineKind::BottomBorder) Fail("a box without its bottom border");
  record.LineNumber = lineNumber_;
  previous_ = record.Kind;
  // Kept until the next line, as the border can be checked only once the text below it is known.
  if (record.Kind == LineKind::TopBorder) pendingTop_ = record.Text;
  return record;
}

LogRecord LogParser::ParseBoxText(std::string_view line) {
  if (previous_ != LineKind::TopBorder) Fail("a box's line without its top border");
  // The session box carries no columns, so the heading in force stays as it is.
  if (line != SessionBox) {
    const std::vector<Columns> layouts = LayoutsToTry(std::nullopt);
    // A heading is recognised by writing the title of every layout and comparing, so TitleLine
    // alone defines what is accepted.
    const auto title = std::find_if(layouts.begin(), layouts.end(), [&](const Columns& c) { return TitleLine(c) == line; });
    if (title == layouts.end()) Fail("not a heading of a VUZ-TSR log");
    heading_ = *title;
    layouts_ = LayoutsToTry(heading_);
    plainLayouts_.clear();
    // The copy keeps the order of preference, only without the layouts that have a caller or
    // program column.
    std::copy_if(layouts_.begin(), layouts_.end(), std::back_inserter(plainLayouts_), [](const Columns& c) { return !HasOrigin(c); });
  }
  // The border at fault is the line before this one, hence the number less 1.
  if (pendingTop_ != Border(line, '\xDA', '\xBF', '\xC2')) throw ParseError(lineNumber_ - 1, "the box border does not fit its line");
  boxText_ = std::string(line);
  return Record(LineKind::BoxText, boxText_);
}

LogRecord LogParser::ParseCall(std::string_view whole) {
  if (!heading_) Fail("not a VUZ-TSR log: a line before the first heading");
  // Caller and program begin after a blank at position 79, so a line without one there is spared
  // the layouts that have them.
  const bool mayHaveOrigin = whole.size() > ClockLineLength && whole[ClockLineLength] == ' ';
  for (const Columns& layout : mayHaveOrigin ? layouts_ : plainLayouts_) {
    OriginColumns origin;
    const bool fitted = HasOrigin(layout);  // the columns before the caller and program fitted to 79
    if (fitted && !ReadOrigin(whole, layout, origin)) continue;
    const std::string_view line = fitted ? whole.substr(0, ClockLineLength) : whole;
    if (!HasClock(line, layout.Time, layout.Date)) continue;
    const std::size_t numbers = NumberCount(layout);
    if (numbers != 0 ? !HasNumberPrefix(line, numbers) : line[0] != ' ') continue;
    const std::size_t prefix = PrefixLength(layout);
    const bool clock = layout.Time || layout.Date;
    // The body runs from the prefix to the clock columns, or to the end of the line if there are
    // none. The prefix test above has made sure the line is at least that long.
    std::string_view body = line.substr(prefix, (clock ? FittedWidth(layout) : line.size()) - prefix);
    if (body.empty() || body[0] == ' ') continue;
    if (clock || fitted) {
      // Takes off the blanks that only fill the line up to its columns; FormatRecord puts them
      // back. The body begins with a character other than a blank, so one is always found.
      body.remove_suffix(body.size() - (body.find_last_not_of(' ') + 1));
    } else if (body.size() < OperationColumnWidth || line.size() > MaxLineLength) {
      continue;
    }
    LogRecord record = Record(LineKind::Call, body);
    record.Layout = layout;
    record.Caller = origin.Caller;
    record.Program = origin.Program;
    if (layout.Interrupt) record.InterruptColumn = HexByte(line.substr(2, 2));
    // The function is the last number column: its digits are at 2 if it stands alone and at 6
    // behind the interrupt.
    if (layout.Function) record.FunctionColumn = HexByte(line.substr(numbers * 4 - 2, 2));
    if (layout.Time) record.Time = line.substr(FittedWidth(layout) + 1, 11);
    if (layout.Date) record.Date = line.substr(71, 8);
    return record;
  }
  Fail("not a line of a VUZ-TSR log");
  // Not reached, as Fail throws.
  return {};
}

std::size_t BodyColumn(const LogRecord& record) { return PrefixLength(record.Layout); }

// The reverse of Parse: the columns in the layout decide what is written, and fields of columns
// not shown are ignored.
std::string FormatRecord(const LogRecord& record) {
  switch (record.Kind) {
    case LineKind::Empty:
      return {};
    case LineKind::TopBorder:
    case LineKind::BoxText:
    case LineKind::BottomBorder:
      return record.Text;
    case LineKind::Notice: {
      const NoticeText& n = NoticeTexts[static_cast<int>(record.Notice)];
      return std::string(FoldWidth, ' ') + std::string(n.Lead) + std::to_string(record.Count) + std::string(n.Noun) +
             (record.Count > 1 ? "s" : "") + " >";
    }
    case LineKind::Call:
      break;
  }
  const Columns& c = record.Layout;
  std::string line;
  line.reserve(ClockLineLength);
  if (c.Interrupt) line += " $" + Hex2(record.InterruptColumn);
  if (c.Function) line += " $" + Hex2(record.FunctionColumn);
  line += ' ';
  line += record.Text;
  if (c.Time || c.Date) {
    // Pads the body to the place where the clock begins, and would cut a longer one there.
    line.resize(FittedWidth(c), ' ');
    if (c.Time) line += " " + record.Time;
    if (c.Date) line += " " + record.Date;
  }
  if (!HasOrigin(c)) return line;
  // Needed when no clock column has already brought the line to 79 characters.
  line.resize(ClockLineLength, ' ');
  if (c.Caller) line += " " + record.Caller;
  if (c.Program) line += " " + record.Program;
  return line;
}

// Hands over every line that has its line feed and returns the number of bytes used up. An
// unfinished line at the end is no error here, so a caller can pass it again with more bytes to
// the same parser.
std::size_t ParseCompleteLines(LogParser& parser, std::string_view bytes, const std::function<void(LogRecord&&)>& take) {
  if (bytes.find('\0') != std::string_view::npos) throw ParseError(0, "binary file: not a VUZ-TSR log");
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find('\n', start)) != std::string_view::npos; start = end + 1) {
    const std::size_t number = parser.LinesRead() + 1;
    // The first test catches a line feed with nothing before it, where end - 1 would lie in the
    // previous line or ahead of the buffer.
    if (end == start || bytes[end - 1] != '\r') throw ParseError(number, "the line does not end in CR LF");
    const std::string_view line = bytes.substr(start, end - 1 - start);
    if (line.find('\r') != std::string_view::npos) throw ParseError(number, "a CR inside the line");
    take(parser.Parse(line));
  }
  return start;
}

std::vector<LogRecord> ParseLog(std::string_view bytes) {
  if (bytes.empty()) throw ParseError(0, "empty file: not a VUZ-TSR log");
  LogParser parser;
  std::vector<LogRecord> records;
  records.reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')));
  const std::size_t complete =
      ParseCompleteLines(parser, bytes, [&](LogRecord&& record) { records.push_back(std::move(record)); });
  if (complete != bytes.size()) throw ParseError(parser.LinesRead() + 1, "the file ends in the middle of this line");
  // There is at least one record: the bytes are not empty and all of them belonged to complete
  // lines.
  const LineKind last = records.back().Kind;
  if (last == LineKind::TopBorder || last == LineKind::BoxText)
    throw ParseError(parser.LinesRead(), "the file ends in the middle of a box");
  return records;
}
