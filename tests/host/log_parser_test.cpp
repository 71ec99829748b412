// The log parser: real logs written back byte for byte, the layouts a line can
// have, and the files that are not logs.
#include "log_parser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "call_line.h"
#include "cp437.h"
#include "log_builder.h"

namespace {

// Checks ParseLog from three sides. Whole logs are parsed and written back through FormatRecord,
// and the result is compared with the original bytes. Single call lines are set under a heading
// built by fixture::Log, then checked field by field, with ReadCall splitting the record into
// interrupt, function, operation and information. Malformed input has to end in a ParseError whose
// text names the place. The later tests are tables of cases, and a case's name is printed with a
// failed check.
std::string ReadBytes(const std::filesystem::path& path) {
  // Binary mode keeps CR LF as two bytes on systems that translate line ends; the byte comparisons
  // depend on it. A file that cannot be opened gives an empty string here, not an error.
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// FormatRecord gives a line without its line end, so CR LF is added after each record. The result
// can equal the source only if borders, headings and empty lines have records too, not just the
// calls.
std::string WrittenBack(const std::vector<LogRecord>& records) {
  std::string out;
  for (const LogRecord& record : records) out += FormatRecord(record) + "\r\n";
  return out;
}

// Logs left by the testbed and DOSBox tests and by scripts/run.sh.
TEST(LogParser, RealLogsRoundTripByteForByte) {
  std::size_t logs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(REAL_LOGS_DIR)) {
    const std::string bytes = ReadBytes(entry.path());
    std::vector<LogRecord> records;
    // Stops at the first log that fails to parse and prints its path. The records are declared
    // outside because the assignment happens inside the macro's own block.
    ASSERT_NO_THROW(records = ParseLog(bytes)) << entry.path();
    EXPECT_EQ(WrittenBack(records), bytes) << entry.path();
    ++logs;
  }
  // An empty folder would let the loop pass without checking anything, so a minimum number of logs
  // is required.
  EXPECT_GT(logs, 10u);
}

// UTF-8 text back into code page 437, with CR LF line ends.
std::string Cp437Lines(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i != utf8.size();) {
    std::size_t length = 1;
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte tells how many bytes the character has: 0xC3 gives 2, 0xE2 (box drawing
    // characters) gives 3, 0xF0 gives 4. Below 0xC0 the length stays 1, which covers ASCII.
    if (lead >= 0xC0) length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    const std::string character = utf8.substr(i, length);
    i += length;
    // Tested before the general one-byte case, which would copy the LF alone; the parser refuses a
    // line that ends in LF without CR.
    if (character == "\n") {
      out += "\r\n";
      continue;
    }
    if (length == 1) {
      out += character;
      continue;
    }
    // Looks for the byte whose translation is this character, as Cp437ToUtf8 goes the other way.
    // The upper 128 characters of code page 437 all differ, so at most one byte fits: the corner
    // U+250C comes back as 0xDA. A character outside the code page adds nothing to the result.
    for (int byte = 0x80; byte != 0x100; ++byte)
      if (Cp437ToUtf8(std::string(1, static_cast<char>(byte))) == character) out += static_cast<char>(byte);
  }
  return out;
}

TEST(LogParser, TheReadmeSampleRoundTrips) {
  const std::string readme = ReadBytes(README_FILE);
  // The sentence marks which fenced block is meant, so blocks earlier in the README are passed
  // over. Rewording that sentence there makes the next check fail.
  const std::size_t intro = readme.find("The log part of its output:");
  ASSERT_NE(intro, std::string::npos);
  // The 4 steps over the three backticks and the line feed, to the first character of the sample.
  // The end is then searched from this position, so that the opening fence is not found again.
  const std::size_t start = readme.find("```\n", intro) + 4;
  const std::string sample = Cp437Lines(readme.substr(start, readme.find("```\n", start) - start));
  // 0xDA is the upper left box corner in code page 437. This confirms that the cut really begins
  // at a log's heading before the parser sees it.
  ASSERT_EQ(sample.substr(0, 1), "\xDA");
  EXPECT_EQ(WrittenBack(ParseLog(sample)), sample);
}

// A log appended to: the session box, then a heading with other columns.
TEST(LogParser, AnAppendedSessionRoundTrips) {
  const std::string log = ReadBytes(std::filesystem::path(REAL_LOGS_DIR) / "RUN_SH_SAMPLE.LOG") +
                          expected::Heading(true) + " $21 $30 Get DOS Version     -> 5.0 (OEM #255)\r\n";
  const std::vector<LogRecord> records = ParseLog(log);
  EXPECT_EQ(WrittenBack(records), log);
  // The last line stands under the second heading, so its function number shows that parsing goes
  // on correctly past the change of columns.
  EXPECT_EQ(ReadCall(records.back()).Function, 0x30);
}

// The heading holds the columns the log announces, the layout those the parser must find in the
// line itself; they differ when a column was switched after the heading was written. The line is
// both the input and the text FormatRecord must give back. An empty function means that no
// function number can be told.
struct LayoutCase {
  const char* name;
  Columns heading;
  std::string line;
  Columns layout;
  uint8_t interrupt;
  std::optional<uint8_t> function;
  std::string operation, information, time, date;
  bool failed;
};

TEST(LogParser, ReadsEveryLayoutOfACallLine) {
  using fixture::Timed;
  // The call text is 46 characters long, so 12 spaces bring it to 58. Time and date follow, each
  // after a space: 58 + 12 + 9 = 79 characters, the same width as a line with the time alone (67 +
  // 12).
  const std::string both = std::string(" $21 $3D Open (Read-only)    A.TXT -> Handle 5").append(58 - 46, ' ') + " 10:11:12.13 07/15/91";
  // A failed call has an asterisk as the ninth character of its operation, as in "Open
  // (Re*d-only)"; the expected operation has the covered character back. In the case cut at the
  // time column, the information starts after 29 characters and the time part after 67, which
  // leaves 38 characters, ending in "ANOTHE".
  const LayoutCase cases[] = {
      {"numbers", fixture::Numbers, " $21 $3D Open (Read-only)    A.TXT -> Handle 5", fixture::Numbers, 0x21, 0x3D,
       "Open (Read-only)", "A.TXT -> Handle 5", "", "", false},
      {"failed", fixture::Numbers, " $21 $3D Open (Re*d-only)    A.TXT -> Error 2", fixture::Numbers, 0x21, 0x3D,
       "Open (Read-only)", "A.TXT -> Error 2", "", "", true},
      {"no numbers: function by name", fixture::NoNumbers, " Open (Re*d-only)    A.TXT -> Error 2", fixture::NoNumbers,
       0x21, 0x3D, "Open (Read-only)", "A.TXT -> Error 2", "", "", true},
      {"no numbers: monitor by name", fixture::NoNumbers, " Absolute Read       Disk 2, 1 sectors, Sector $0000",
       fixture::NoNumbers, 0x25, std::nullopt, "Absolute Read", "Disk 2, 1 sectors, Sector $0000", "", "", false},
      {"function number only", {.Function = true}, " $3E Close File          Handle 5", {.Function = true}, 0x21, 0x3E,
       "Close File", "Handle 5", "", "", false},
      {"interrupt number only", {.Interrupt = true}, " $12 Get Normal Mem Size -> 640K", {.Interrupt = true}, 0x12,
       std::nullopt, "Get Normal Mem Size", "-> 640K", "", "", false},
      {"time column", fixture::NumbersAndTime, Timed(" $21 $3E Close File          Handle 5", "10:11:12.13"),
       fixture::NumbersAndTime, 0x21, 0x3E, "Close File", "Handle 5", "10:11:12.13", "", false},
      {"time switched on after the heading", fixture::Numbers, Timed(" $21 $3E Close File          Handle 5", "00:00:01.00"),
       fixture::NumbersAndTime, 0x21, 0x3E, "Close File", "Handle 5", "00:00:01.00", "", false},
      {"cut at the time column", fixture::NumbersAndTime,
       Timed(" $21 $56 Rename File         LONG-NAME.TXT as C:\\A-DIRECTORY\\ANOTHER-NAME.TXT -> successful",
             "10:11:12.13"),
       fixture::NumbersAndTime, 0x21, 0x56, "Rename File", "LONG-NAME.TXT as C:\\A-DIRECTORY\\ANOTHE", "10:11:12.13", "",
       false},
      {"time and date", {.Interrupt = true, .Function = true, .Time = true, .Date = true}, both,
       {.Interrupt = true, .Function = true, .Time = true, .Date = true}, 0x21, 0x3D, "Open (Read-only)",
       "A.TXT -> Handle 5", "10:11:12.13", "07/15/91", false},
      {"generic operation of another interrupt", fixture::Numbers, " $33 $00 Int $33 AX=$0003    -> BX=$0000",
       fixture::Numbers, 0x33, 0x00, "Int $33 AX=$0003", "-> BX=$0000", "", "", false},
      {"generic operation, failed", fixture::NoNumbers, " Int $13 *X=$0201    Drive $80", fixture::NoNumbers, 0x13,
       0x02, "Int $13 AX=$0201", "Drive $80", "", "", true},
  };
  for (const LayoutCase& c : cases) {
    const std::vector<LogRecord> records = ParseLog(fixture::Log(c.heading, {c.line}));
    // The heading's lines have records of their own in front, so the call is the last one.
    const LogRecord& record = records.back();
    ASSERT_EQ(record.Kind, LineKind::Call) << c.name;
    EXPECT_EQ(record.Layout, c.layout) << c.name;
    // The written line must still show the asterisk and the padding, although ReadCall gives the
    // operation without them.
    EXPECT_EQ(FormatRecord(record), c.line) << c.name;
    const CallLine call = ReadCall(record);
    EXPECT_EQ(call.Interrupt, c.interrupt) << c.name;
    EXPECT_EQ(call.Function, c.function) << c.name;
    EXPECT_EQ(call.Operation, c.operation) << c.name;
    EXPECT_EQ(call.Information, c.information) << c.name;
    EXPECT_EQ(call.Failed, c.failed) << c.name;
    EXPECT_EQ(record.Time, c.time) << c.name;
    EXPECT_EQ(record.Date, c.date) << c.name;
  }
}

// The caller and program columns follow everything else, from column 81 on.
TEST(LogParser, ReadsTheCallerAndProgramColumns) {
  const Columns callerAndProgram{.Interrupt = true, .Function = true, .Caller = true, .Program = true};
  const Columns timeAndProgram{.Interrupt = true, .Function = true, .Time = true, .Program = true};
  // Pads to 79 characters; the text added brings its own leading space, which puts its first
  // character in column 81. A line made by Timed is already 79 long and stays as it is.
  auto origin = [](std::string line, const std::string& columns) {
    line.resize(79, ' ');
    return line + columns;
  };
  const std::string open = " $21 $3D Open (Read-only)    A.TXT -> Handle 5";
  // 29 characters before the information, 50 letters and " GAME" put GAME exactly where a program
  // column would start. Under a heading without that column it has to remain part of the
  // information.
  const std::string longLine = " $21 $3D Open (Read-only)    " + std::string(50, 'N') + " GAME";  // 84 characters
  struct Case {
    const char* name;
    Columns heading;
    std::string line;
    Columns layout;
    std::string information, caller, program;
  };
  // An address with a program name is accepted as columns even when the heading lacks them,
  // whereas a lone word in that place is not. The opposite switch, columns announced but absent,
  // must leave both fields empty.
  const Case cases[] = {
      {"both", callerAndProgram, origin(open, " 0AF0:0123 GAME"), callerAndProgram, "A.TXT -> Handle 5", "0AF0:0123", "GAME"},
      {"the PSP for a name", callerAndProgram, origin(open, " 0AF0:0123 $0AF0"), callerAndProgram, "A.TXT -> Handle 5",
       "0AF0:0123", "$0AF0"},
      {"after the time", timeAndProgram, origin(fixture::Timed(open, "10:11:12.13"), " COMMAND"), timeAndProgram,
       "A.TXT -> Handle 5", "", "COMMAND"},
      {"switched off after the heading", callerAndProgram, open, fixture::Numbers, "A.TXT -> Handle 5", "", ""},
      {"switched on after the heading", fixture::Numbers, origin(open, " 0AF0:0123 GAME"), callerAndProgram,
       "A.TXT -> Handle 5", "0AF0:0123", "GAME"},
      {"a long line under a heading without them", fixture::Numbers, longLine, fixture::Numbers,
       std::string(50, 'N') + " GAME", "", ""},
  };
  for (const Case& c : cases) {
    const std::vector<LogRecord> records = ParseLog(fixture::Log(c.heading, {c.line}));
    const LogRecord& record = records.back();
    ASSERT_EQ(record.Kind, LineKind::Call) << c.name;
    EXPECT_EQ(record.Layout, c.layout) << c.name;
    EXPECT_EQ(FormatRecord(record), c.line) << c.name;
    EXPECT_EQ(ReadCall(record).Information, c.information) << c.name;
    EXPECT_EQ(record.Caller, c.caller) << c.name;
    EXPECT_EQ(record.Program, c.program) << c.name;
  }
}

// The counts run from 1, with its singular "time", to 4294967295, the largest 32-bit value. The
// empty lines around a notice must not be of the Notice kind, or the list would have more than
// three entries.
TEST(LogParser, ReadsNoticesWithCountsOfAnyLength) {
  const std::string log = fixture::Log(
      fixture::Numbers, fixture::Join({{" $21 $02 Display Character   $48 (H)"},
                                       fixture::Notice("< call repeated 1 more time >"),
                                       fixture::Notice("< buffer was full - missed 4294967295 lines >"),
                                       fixture::Notice("< log file write failed - missed 70000 lines >")}));
  std::vector<std::pair<NoticeKind, uint64_t>> notices;
  for (const LogRecord& r : ParseLog(log))
    if (r.Kind == LineKind::Notice) notices.push_back({r.Notice, r.Count});
  const std::vector<std::pair<NoticeKind, uint64_t>> expected = {
      {NoticeKind::Repeated, 1}, {NoticeKind::BufferFull, 4294967295u}, {NoticeKind::WriteFailed, 70000}};
  EXPECT_EQ(notices, expected);
}

struct BadCase {
  const char* name;
  std::string bytes;
  std::string message;
};

TEST(LogParser, NamesTheLineOfWhatIsNotALog) {
  const std::string heading = expected::Box(TitleLine(fixture::Numbers));  // lines 1 to 4
  const std::string good = " $21 $3E Close File          Handle 5";
  const BadCase cases[] = {
      {"empty", "", "empty file: not a VUZ-TSR log"},
      {"binary", heading + std::string("\x7F" "ELF\0\0", 6), "binary file: not a VUZ-TSR log"},
      {"text", "Hello\r\n", "line 1: not a VUZ-TSR log: a line before the first heading"},
      {"truncated", heading + good + "\r\n $21 $3E Clo", "line 6: the file ends in the middle of this line"},
      {"LF alone", heading + good + "\n", "line 5: the line does not end in CR LF"},
      {"short line", heading + " $21 $3E Close\r\n", "line 5: not a line of a VUZ-TSR log"},
      {"notice plural", heading + std::string(20, ' ') + "< call repeated 1 more times >\r\n",
       "line 5: not a line of a VUZ-TSR log"},
      {"unknown heading", expected::Box("\xB3Operation\xB3"), "line 2: not a heading of a VUZ-TSR log"},
      {"box cut off", heading.substr(0, heading.find("\r\n") + 2), "line 1: the file ends in the middle of a box"},
      {"border not fitting", "\xDA\xC4\xBF\r\n" + heading.substr(heading.find("\r\n") + 2),
       "line 1: the box border does not fit its line"},
  };
  for (const BadCase& c : cases) {
    // The exception is caught by hand because its whole text is compared. Reaching the line after
    // ParseLog means the bad input was accepted, and that is reported as a failure of this case.
    try {
      ParseLog(c.bytes);
      ADD_FAILURE() << c.name << ": parsed";
    } catch (const ParseError& e) {
      EXPECT_EQ(e.what(), c.message) << c.name;
    }
  }
}

}  // namespace
