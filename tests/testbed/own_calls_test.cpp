// The resident copy's own DOS calls never reach its log: with every function
// selected, handle reads and writes and failed calls logged, each action of
// the copy leaves exactly the lines of the program's calls.
#include <regex>

#include "resident_logger.h"

namespace testbed {
namespace {

// Runs one action of the resident copy at a time and compares the whole log file with the text the
// case expects. The fixture first turns on the widest logging, so a DOS call made by the copy
// itself would show up as an extra line. Most actions end in a logged call, whose line, or
// absence, also shows whether the copy is still logging.
class OwnCalls : public ResidentLogger {
 public:
  void SelectEverything() {
    // The counter is an int because a uint8_t would wrap from 255 to 0 and never reach 256.
    for (int f = 0; f != 256; ++f) Command(14, static_cast<uint8_t>(f));
    Command(31, 1);  // READWRITE ON
    Command(33, 1);  // FAILED ON
  }
  // Rewrites the file with its own text, so only the attribute is meant to change.
  void ReadOnlyLog(bool readOnly) { machine.WriteFile(LogName, Log(), readOnly ? AttrReadOnly : AttrArchive); }
};

// The log with every time column as <time>.
std::string WithoutTimes(const std::string& log) {
  // Masks just the clock, so 12:34:56.78 becomes <time>, while a date such as 07/01/91 stays and
  // is compared literally.
  return std::regex_replace(log, std::regex("[0-2][0-9]:[0-5][0-9]:[0-5][0-9]\\.[0-9][0-9]"), "<time>");
}

struct OwnCallCase {
  const char* Name;
  void (*Action)(OwnCalls&);
  // A plain function pointer, so the lambdas capture nothing and get the earlier log text as their
  // argument.
  std::string (*Log)(const std::string& before);  // the log file afterwards
};

void PrintTo(const OwnCallCase& c, std::ostream* out) { *out << c.Name; }

class OwnCallsOf : public OwnCalls, public ::testing::WithParamInterface<OwnCallCase> {};

TEST_P(OwnCallsOf, ActionLeaveNoLine) {
  Install();
  SelectEverything();
  const std::string before = Log();
  // The 258 selecting commands must themselves have left no line, or the baseline would be wrong.
  ASSERT_EQ(before, DefaultHeading);
  GetParam().Action(*this);
  EXPECT_EQ(WithoutTimes(Log()), GetParam().Log(before));
  ExpectNoViolations();
}

std::string Unchanged(const std::string& before) { return before; }
std::string OneLine(const std::string& before) { return before + VersionLine; }
// The notice stands before the version line because the loss came first; a count of 1 gives "1
// line >", 3 gives "3 lines >".
std::string LostThenOneLine(const std::string& before, unsigned lost) {
  return before + Notice("< log file write failed - missed " + std::to_string(lost) + (lost == 1 ? " line >" : " lines >")) +
         VersionLine;
}

INSTANTIATE_TEST_SUITE_P(
    Actions, OwnCallsOf,
    ::testing::Values(
        OwnCallCase{"Flush", [](OwnCalls& t) { t.LoggedCall(); }, OneLine},
        OwnCallCase{"FailingFlush",
                    [](OwnCalls& t) {
                      t.ReadOnlyLog(true);
                      t.LoggedCall();
                      t.Log();  // the flush cannot open the file
                      t.ReadOnlyLog(false);
                      t.LoggedCall();
                    },
                    [](const std::string& before) { return LostThenOneLine(before, 1); }},
        OwnCallCase{"ClockColumns",
                    [](OwnCalls& t) {
                      t.Command(2, 1);
                      t.Command(6, 1);
                      t.LoggedCall();
                    },
                    [](const std::string& before) {
                      return before + " $21 $30 Get DOS Version     -> 5.0 (OEM #255)             <time> 07/01/91\r\n";
                    }},
        // A heading, through the clear of the C hotkey and of command 11.
        OwnCallCase{"CHotkey",
                    [](OwnCalls& t) {
                      // The expected text still holds one heading: clearing must replace the old
                      // one, not add a second.
                      t.Hotkey(ScanC);
                      t.LoggedCall();
                    },
                    OneLine},
        OwnCallCase{"Command11",
                    [](OwnCalls& t) {
                      t.Command(11);
                      t.LoggedCall();
                    },
                    OneLine},
        // The file cannot be emptied: its new heading is lost.
        OwnCallCase{"Command11Failing",
                    [](OwnCalls& t) {
                      t.ReadOnlyLog(true);
                      t.Command(11);
                      t.Log();
                      t.ReadOnlyLog(false);
                      t.LoggedCall();
                    },
                    [](const std::string& before) { return LostThenOneLine(before, 3); }},
        OwnCallCase{"Command12Refused",
                    [](OwnCalls& t) {
                      // With another hook above the copy, removal is refused with AL = 0, and the
                      // next call is still logged.
                      t.HookDosOnTop();
                      EXPECT_EQ(t.Command(12).AL, 0);
                      t.LoggedCall();
                    },
                    OneLine},
        OwnCallCase{"Command12",
                    [](OwnCalls& t) {
                      EXPECT_EQ(t.Command(12).AL, 1);
                      // Once the copy is removed, this call must leave no trace.
                      t.LoggedCall();
                    },
                    Unchanged},
        OwnCallCase{"UHotkeyRefused",
                    [](OwnCalls& t) {
                      t.HookDosOnTop();
                      // The hotkey hands back no status here, so the line logged next is what
                      // shows the refusal.
                      t.Hotkey(ScanU);
                      t.LoggedCall();
                    },
                    OneLine},
        OwnCallCase{"UHotkey",
                    [](OwnCalls& t) {
                      t.Hotkey(ScanU);
                      t.ExpectRemoved();
                      t.LoggedCall();
                    },
                    Unchanged}),
    [](const ::testing::TestParamInfo<OwnCallCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace testbed
