// The summary, files, grep and names views on small logs that show each case.
#include <gtest/gtest.h>

#include "files.h"
#include "log_builder.h"
#include "names.h"
#include "summary.h"
#include "views.h"

namespace {

using fixture::Join;
using fixture::Log;
using fixture::Notice;

// Four alike lines kept, a run folded into a notice, lost lines of both kinds.
const std::string Folded = Log(
    fixture::Numbers,
    Join({{" $21 $02 Display Character   $48 (H)", " $21 $02 Display Character   $48 (H)",
           " $21 $02 Display Character   $48 (H)"},
          Notice("< call repeated 5 more times >"),
          {" $21 $3D Open (Re*d-only)    NO.TXT -> Error 2", " $21 $3D Open (Re*d-only)    NO.TXT -> Error 2",
           " $21 $3D Open (Re*d-only)    NO.TXT -> Error 2"},
          Notice("< call repeated 2 more times >"),
          {" $21 $30 Get DOS Version     -> 5.0 (OEM #255)"},
          Notice("< buffer was full - missed 70000 lines >"),
          {" $12 $02 Get Normal Mem Size -> 640K"},
          Notice("< log file write failed - missed 3 lines >"),
          {" $21 $3D Open (Read-only)    A.TXT -> Handle 5"}}));

// Flattens the tables into interrupt, operation, calls and failed calls. The order of the summary
// is kept, so a comparison of rows checks the sorting as well as the counts.
std::vector<std::tuple<uint8_t, std::string, uint64_t, uint64_t>> Rows(const Summary& summary) {
  std::vector<std::tuple<uint8_t, std::string, uint64_t, uint64_t>> rows;
  for (const InterruptTable& t : summary.Tables)
    for (const FunctionCount& f : t.Functions) rows.push_back({t.Interrupt, f.Operation, f.Calls, f.Failed});
  return rows;
}

TEST(Summary, CountsFoldedRunsFailedCallsAndLostLines) {
  const Summary summary = Summarize(ParseLog(Folded), false);
  // A repeat notice counts for the line before it. Display Character has 3 lines and 5 repeats, 8
  // calls; the failed Open has 3 and 2, so 5 failures, and the later successful one makes 6 calls.
  // Rows go by interrupt, then from the most calls to the fewest.
  const std::vector<std::tuple<uint8_t, std::string, uint64_t, uint64_t>> expected = {
      {0x12, "Get Normal Mem Size", 1, 0},
      {0x21, "Display Character", 8, 0},
      {0x21, "Open (Read-only)", 6, 5},
      {0x21, "Get DOS Version", 1, 0},
  };
  EXPECT_EQ(Rows(summary), expected);
  // Lost lines are kept in two totals of their own, by cause, and add nothing to the calls of a
  // function.
  EXPECT_EQ(summary.LostBufferFull, 70000u);
  EXPECT_EQ(summary.LostWriteFailed, 3u);
  // Without a time column there is nothing to measure, so the span stays empty.
  EXPECT_FALSE(summary.Span);
}

// Number columns off, time column on, over midnight.
const std::string NoNumbersTimed =
    Log({.Time = true}, {fixture::Timed(" Get DOS Version     -> 5.0 (OEM #255)", "23:59:59.50"),
                         fixture::Timed(" Close File          Handle 5", "00:00:01.25"),
                         fixture::Timed(" Close File          Handle 6", "00:00:02.00")});

TEST(Summary, NumberColumnsOffAndTimeColumnOn) {
  const Summary summary = Summarize(ParseLog(NoNumbersTimed), false);
  // The sizes are asserted first, since the checks below index into both vectors.
  ASSERT_EQ(summary.Tables.size(), 1u);
  ASSERT_EQ(summary.Tables[0].Functions.size(), 2u);
  // Stands first with 2 calls against 1, although Get DOS Version comes earlier in the log.
  EXPECT_EQ(summary.Tables[0].Functions[0].Operation, "Close File");
  EXPECT_EQ(summary.Tables[0].Functions[0].Function, 0x3E);  // told by the name
  EXPECT_EQ(summary.Tables[0].Functions[0].Calls, 2u);
  ASSERT_TRUE(summary.Span);
  // First and last go by the order of the lines, not by the clock: the first time here is the
  // later one of a day.
  EXPECT_EQ(summary.Span->First, "23:59:59.50");
  EXPECT_EQ(summary.Span->Last, "00:00:02.00");
  // Half a second up to midnight and 2.00 after it. A plain difference of the two times would be
  // negative.
  EXPECT_DOUBLE_EQ(summary.Span->Seconds, 2.5);  // over midnight
  EXPECT_NE(SummaryText(summary).find("time: 23:59:59.50 to 00:00:02.00 (2.50 s)\n"), std::string::npos);
}

// Gives one text for each action, with the file's path repeated, so that a single comparison
// covers the grouping, the order, the results and the counts.
std::vector<std::string> FileLines(const std::string& log) {
  std::vector<std::string> lines;
  for (const FileEntry& file : ListFiles(ParseLog(log))) {
    for (const FileAction& a : file.Actions)
      lines.push_back(file.Path + " | " + a.Operation + " | " + a.Result + " | " + std::to_string(a.Count));
  }
  return lines;
}

TEST(Files, FollowsHandlesRenamesAndFailures) {
  // Handle 5 belongs first to A.TXT and, after its close, to B.TXT, so a handle has to be resolved
  // at the point in the log where it is used. A.TXT is later renamed, and the calls after that
  // name C.TXT.
  const std::string log = Log(
      fixture::Numbers,
      Join({{" $21 $3C Create File         [      ] A.TXT -> Handle 5",
             " $21 $42 Seek From Start     Handle 5, 0 bytes -> to byte 0",
             " $21 $3E Close File          Handle 5",
             " $21 $3D Open (Re*d-only)    MISSING.TXT -> Error 2",
             " $21 $3D Open (Read-only)    B.TXT -> Handle 5",  // handle 5 again, for another file
             " $21 $3F Read File           Handle 5, 10 bytes -> read 10 bytes",
             " $21 $3F Read File           Handle 5, 10 bytes -> read 10 bytes"},
            Notice("< call repeated 4 more times >"),
            {" $21 $45 Duplicate Handle    Handle 5 -> new handle 6",
             " $21 $3E Close File          Handle 6",
             " $21 $3E Close File          Handle 5",
             " $21 $56 Rename File         A.TXT as C.TXT -> successful",
             " $21 $43 Get Attributes      -> [     A] C.TXT -> [     A]",
             " $21 $41 Delete File         C.TXT ->  Deleted",
             " $21 $40 Write File          Handle 1, 3 bytes -> wrote 3 bytes",
             " $21 $16 FCB Create File     RECORDS.DAT (file created)",
             " $21 $15 FCB Seq. Write      RECORDS.DAT, 1th 128-byte record (successful write)"}}));
  // Files and their actions stand in the order in which they first appear. Read File counts 2
  // lines and 4 repeats, 6 in all. Both closes go to B.TXT, because handle 6 is a duplicate of its
  // handle 5. The rename is entered under the old name and under the new one. Handle 1 was not
  // opened in this log, so the handle itself serves as the path.
  const std::vector<std::string> expected = {
      "A.TXT | Create File | Handle 5 | 1",
      "A.TXT | Seek From Start |  | 1",
      "A.TXT | Close File |  | 1",
      "A.TXT | Rename File | as C.TXT: successful | 1",
      "MISSING.TXT | Open (Read-only) | Error 2 | 1",
      "B.TXT | Open (Read-only) | Handle 5 | 1",
      "B.TXT | Read File |  | 6",
      "B.TXT | Duplicate Handle | new handle 6 | 1",
      "B.TXT | Close File |  | 2",
      "C.TXT | Rename File | from A.TXT: successful | 1",
      "C.TXT | Get Attributes | [     A] | 1",
      "C.TXT | Delete File | Deleted | 1",
      "(handle 1) | Write File |  | 1",
      "RECORDS.DAT | FCB Create File | (file created) | 1",
      "RECORDS.DAT | FCB Seq. Write | 1th 128-byte record (successful write) | 1",
  };
  EXPECT_EQ(FileLines(log), expected);
}

TEST(Files, NumberColumnsOffAndTimeColumnOn) {
  // No open comes before these closes, so the handles stand in for paths. The closes are
  // recognised by operation name, as the log has no number columns.
  const std::vector<std::string> expected = {"(handle 5) | Close File |  | 1", "(handle 6) | Close File |  | 1"};
  EXPECT_EQ(FileLines(NoNumbersTimed), expected);
}

std::vector<std::size_t> GrepLines(const std::string& log, const GrepFilter& filter, std::size_t& matches) {
  std::vector<std::size_t> lines;
  // Grep returns pointers to records, so the vector has to stay alive in a variable while they are
  // read; a temporary passed straight to Grep would be gone by then.
  const std::vector<LogRecord> records = ParseLog(log);
  for (const LogRecord* r : Grep(records, filter, matches)) lines.push_back(r->LineNumber);
  return lines;
}

TEST(Grep, KeepsHeadingsAndTheNoticesOfMatchedLines) {
  // Folded: 1-4 heading, 5-7 Display Character, 8-10 notice, 11-13 failed
  // open, 14-16 notice, 17 version, 18-20 lost, 21 memory size, 22-24 lost,
  // 25 open.
  struct Case {
    const char* name;
    // The filter holds the function numbers, the interrupt numbers and whether only failed calls
    // are wanted. An empty list does not restrict the search.
    GrepFilter filter;
    std::vector<std::size_t> lines;
  } cases[] = {
      {"--fn 3D", {{0x3D}, {}, false}, {1, 2, 3, 4, 11, 12, 13, 14, 15, 16, 25}},
      {"--fn 3D --failed", {{0x3D}, {}, true}, {1, 2, 3, 4, 11, 12, 13, 14, 15, 16}},
      {"--int 12", {{}, {0x12}, false}, {1, 2, 3, 4, 21}},
      {"--fn 30,02: the memory size line's Fn# is 02 too", {{0x30, 0x02}, {}, false},
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 17, 21}},
      {"--int 25", {{}, {0x25}, false}, {1, 2, 3, 4}},
  };
  // A repeat notice is kept with its call, with the empty lines around it: 14 to 16 follow the
  // failed opens. Notices of lost lines are left out even right after a match, as 18 to 20 after
  // the version call and 22 to 24 after the memory size.
  for (const Case& c : cases) {
    std::size_t matches = 0;
    EXPECT_EQ(GrepLines(Folded, c.filter, matches), c.lines) << c.name;
    // The four heading lines are returned even when nothing fits, so the number of lines cannot
    // tell a miss. The match count must be zero exactly in that case.
    EXPECT_EQ(matches == 0, c.lines.size() == 4) << c.name;
  }
  std::size_t matches = 0;
  const std::vector<std::size_t> byName = {1, 2, 3, 4, 6, 7};  // no Fn# column: the function told by its name
  EXPECT_EQ(GrepLines(NoNumbersTimed, {{0x3E}, {}, false}, matches), byName);
}

TEST(Names, ErrorNamesAndFunctionsOfOtherInterrupts) {
  const std::string log = Log(fixture::Numbers, {" $21 $3D Open (Re*d-only)    NO.TXT -> Error 2",
                                                 " $33 $00 Int $33 AX=$0003    -> BX=$0000",
                                                 " $10 $0E Int $10 *X=$0E41    ",
                                                 " $2F $16 Int $2F AX=$16FF"});
  const std::vector<LogRecord> records = ParseLog(log);
  // Records 0 to 3 are the heading, so the first call is record 4.
  EXPECT_EQ(LineWithNames(records[4]), " $21 $3D Open (Re*d-only)    NO.TXT -> Error 2 (file not found)");
  EXPECT_EQ(LineWithNames(records[5]), " $33 $00 Get Mouse Position  -> BX=$0000");
  // The name replaces the generic text, but the failure mark stays at the ninth character, here in
  // place of the space. The name is padded to the 20 characters of the operation column.
  EXPECT_EQ(LineWithNames(records[6]), " $10 $0E Teletype*Output     ");
  EXPECT_EQ(LineWithNames(records[7]), " $2F $16 Int $2F AX=$16FF");  // no name for that AX
  // With true as its second argument the summary uses the names too, without the asterisk.
  // Interrupt 10h is the lowest in this log and so has the first table.
  EXPECT_EQ(Summarize(records, true).Tables[0].Functions[0].Operation, "Teletype Output");
}

TEST(Names, KeepTheTimeColumnInPlace) {
  const std::string line = fixture::Timed(" $21 $3D Open (Re*d-only)    NO.TXT -> Error 2", "10:11:12.13");
  const std::vector<LogRecord> records = ParseLog(Log(fixture::NumbersAndTime, {line}));
  const std::string named = LineWithNames(records.back());
  // The call text has 46 characters and the added name 17, which makes 63. The padding shrinks to
  // 4 spaces to reach 67, and the time stays in its place.
  EXPECT_EQ(named, " $21 $3D Open (Re*d-only)    NO.TXT -> Error 2 (file not found)     10:11:12.13");
  EXPECT_EQ(named.size(), line.size());
}

TEST(Names, FitTheOperationColumn) {
  for (unsigned interrupt : {0x10, 0x13, 0x15, 0x16, 0x1A, 0x2F, 0x33, 0x67})
    for (unsigned ax = 0; ax < 0x10000; ax += 0x11) {
      const auto name = InterruptFunctionName(static_cast<uint8_t>(interrupt), static_cast<uint16_t>(ax));
      if (name) {
        // The operation column is 20 wide, so 19 characters leave a space before the information.
        EXPECT_LE(name->size(), 19u) << *name;
      }
    }
  EXPECT_EQ(InterruptFunctionName(0x33, 0x0003), "Get Mouse Position");
  EXPECT_EQ(InterruptFunctionName(0x13, 0x0201), "Read Sectors");
  EXPECT_EQ(InterruptFunctionName(0x15, 0xE820), "Query Memory Map");
  // INT 21h gets no name from this table; its lines carry their operation already.
  EXPECT_EQ(InterruptFunctionName(0x21, 0x3D00), std::nullopt);
}

TEST(Json, FieldsOfALine) {
  const std::vector<LogRecord> records = ParseLog(Log(fixture::Numbers, {" $21 $3D Open (Re*d-only)    NO.TXT -> Error 2"}));
  const nlohmann::json line = RecordJson(records.back(), true);
  // The keys come out in alphabetical order, the default of this JSON library, so the whole text
  // can be compared. Numbers are decimal: function 61 is 3Dh and interrupt 33 is 21h. The error
  // name is added to the text but not to the information.
  EXPECT_EQ(line.dump(),
            R"j({"error":2,"error_name":"file not found","failed":true,"function":61,"information":"NO.TXT -> Error 2",)j"
            R"j("interrupt":33,"kind":"call","line":5,"operation":"Open (Read-only)",)j"
            R"j("text":" $21 $3D Open (Re*d-only)    NO.TXT -> Error 2 (file not found)"})j");
  // Record 1 is the title line inside the box. Its bar takes three bytes in UTF-8, hence the
  // length of 3.
  EXPECT_EQ(RecordJson(records[1], false)["text"].get<std::string>().substr(0, 3), "\u2502");  // box bar in UTF-8
}

}  // namespace
