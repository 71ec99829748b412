// Who made each call: the caller and program columns and the ONLY filter,
// with a parent program that starts a child, under the DOS versions that
// name programs differently.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "capture/commands.h"
#include "resident_logger.h"

namespace testbed {
namespace {

// A call a guest reported: the name it goes by and the address of its INT.
struct ReportedCall {
  std::string Who;
  std::string Address;  // SSSS:OOOO
};

// PARENT.COM and CHILD.COM (the same program) with the logger resident.
class CallOriginTest : public ResidentLogger {
 public:
  explicit CallOriginTest(const Options& options = {}) : ResidentLogger(options) {}

  void SetUp() override {
    Install();
    Command(::Command::Watch, 0x2F);
    std::filesystem::copy_file(PARENT_COM, machine.DriveCFolder() / "CHILD.COM");
  }

  // Runs the parent; the calls PARENT and CHILD reported, in order.
  std::vector<ReportedCall> RunFamily() {
    machine.ClearScreen();
    const RunResult run = machine.Run(PARENT_COM);
    EXPECT_EQ(run.End, Ending::Exited) << run.FaultText;
    std::vector<ReportedCall> calls;
    for (const std::string& line : expected::Lines(machine.ScreenText())) {
      const size_t blank = line.find(' ');
      if (line.starts_with("PARENT ") || line.starts_with("CHILD ")) {
        calls.push_back({line.substr(0, blank), line.substr(blank + 1)});
      } else if (line.starts_with("exec ")) {
        EXPECT_TRUE(line.starts_with("exec cf=0 ")) << line;
      }
    }
    EXPECT_EQ(calls.size(), 5u) << machine.ScreenText();
    return calls;
  }

  // Commands 36 and 38 switch the caller and program columns, 40 sets the
  // filter and 39 reads it.
  void SetFilter(const std::string& filter) { TextCommand(40, filter); }
};

// The start of the line each reported call gives, in the order made: the
// parent's version, the child's version, equipment list and watched
// multiplex call, the parent's drive.
const char* const LineStarts[] = {" $21 $30 Get DOS Version", " $21 $30 Get DOS Version", " $11 $",
                                  " $2F $16 Int $2F AX=$1600", " $21 $19 Get Current Disk"};

// Every line of a call has the caller at column 81 and the program at 91:
// what comes before is the line as it is without them, fitted to 79.
void ExpectOriginColumns(const std::vector<std::string>& lines, const std::vector<ReportedCall>& calls,
                         const std::vector<std::string>& programs) {
  ASSERT_EQ(lines.size(), calls.size());
  for (size_t i = 0; i != lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    EXPECT_TRUE(lines[i].starts_with(LineStarts[i]));
    ASSERT_GE(lines[i].size(), 80u);
    EXPECT_EQ(lines[i].substr(79), " " + calls[i].Address + " " + programs[i]);
  }
}

struct NameSource {
  const char* Name;
  uint8_t Major;
  uint8_t Minor;
  bool Named;  // false: the PSP segment in hex
};

class NamesBy : public CallOriginTest, public ::testing::WithParamInterface<NameSource> {
 public:
  NamesBy() : CallOriginTest(Versioned(GetParam())) {}
  static Options Versioned(const NameSource& source) {
    Options options;
    options.Dos.Major = source.Major;
    options.Dos.Minor = source.Minor;
    return options;
  }
};

// DOS 5 names programs in their memory headers, DOS 3.30 by the path after
// their environment, DOS 2 not at all: each line names its program, and the
// caller column the INT that made the call (for the watched call too, whose
// line is made after it came back).
TEST_P(NamesBy, EachLineNamesItsProgramAndItsCaller) {
  Command(36, 1);
  Command(38, 1);
  Mark();
  const std::vector<ReportedCall> calls = RunFamily();
  ASSERT_EQ(calls.size(), 5u);
  std::vector<std::string> programs;
  for (const ReportedCall& call : calls) programs.push_back(GetParam().Named ? call.Who : "$" + call.Address.substr(0, 4));
  const std::vector<std::string> lines = Added();
  ExpectOriginColumns(lines, calls, programs);
  EXPECT_NE(calls[0].Address.substr(0, 4), calls[1].Address.substr(0, 4)) << "parent and child in segments of their own";

  // The filter reads the current PSP from DOS's swappable data area from
  // DOS 3.10 on; before, it has to ask DOS (51h).
  SetFilter("GAME");
  unsigned pspCalls = 0;
  machine.HookInterrupt(0x21, [&pspCalls](Registers& r) {
    pspCalls += r.AH == 0x51 || r.AH == 0x62;
    return HookAction::Chain;
  });
  LoggedCall();
  EXPECT_EQ(pspCalls, GetParam().Major >= 3 ? 0u : 1u);
  EXPECT_EQ(Added().size(), 0u);
  ExpectNoViolations();
}

INSTANTIATE_TEST_SUITE_P(Versions, NamesBy,
                         ::testing::Values(NameSource{"Dos500", 5, 0, true}, NameSource{"Dos330", 3, 30, true},
                                           NameSource{"Dos211", 2, 11, false}),
                         [](const ::testing::TestParamInfo<NameSource>& info) { return info.param.Name; });

// The heading shows the titles of the two columns in their places, after
// the time and date.
TEST_F(CallOriginTest, HeadingTitlesTheColumns) {
  Command(2, 1);
  Command(36, 1);
  Command(38, 1);
  Command(11);
  std::string title = "\xB3In#\xB3" "Fn#\xB3Operation          \xB3Information sent -> returned";
  title.resize(68, ' ');
  title += "\xB3Time      \xB3" "Caller   \xB3Program \xB3";
  EXPECT_EQ(Log(), expected::Box(title));
  Mark();
  LoggedCall();
  const std::vector<std::string> lines = Added();
  ASSERT_GE(lines.size(), 1u);
  EXPECT_EQ(lines[0].size(), 97u) << lines[0];  // under each title's bar a blank
  EXPECT_EQ(lines[0][79], ' ');
  EXPECT_TRUE(lines[0].ends_with(" COMMAND")) << lines[0];
  ExpectNoViolations();
}

struct FilterCase {
  const char* Name;
  const char* Filter;
  std::vector<size_t> Logged;  // of the reported calls
};

class OnlyFilter : public CallOriginTest, public ::testing::WithParamInterface<FilterCase> {};

// ONLY CHILD logs the child's calls, ONLY PARENT the parent's, ONLY PARENT+
// those of the child it starts too; "*" (empty) lifts the filter, for the
// monitored and watched calls as for the DOS calls. The calls left out
// still reach DOS and return what it gave.
TEST_P(OnlyFilter, LogsTheCallsOfTheNamedPrograms) {
  Command(38, 1);
  SetFilter(GetParam().Filter);
  TextCommand(39, "");
  EXPECT_EQ(ScratchText(), GetParam().Filter);
  Mark();
  const std::vector<ReportedCall> calls = RunFamily();
  ASSERT_EQ(calls.size(), 5u);
  const std::vector<std::string> lines = Added();
  ASSERT_EQ(lines.size(), GetParam().Logged.size()) << ::testing::PrintToString(lines);
  for (size_t i = 0; i != lines.size(); ++i) {
    const size_t call = GetParam().Logged[i];
    EXPECT_TRUE(lines[i].starts_with(LineStarts[call])) << lines[i];
    EXPECT_EQ(lines[i].substr(79), " " + calls[call].Who) << lines[i];
  }
  // A filtered-out call gives the caller what DOS gave.
  const RegisterFrame version = Dos(0x3000);
  EXPECT_EQ(version.AX, 0x0005);
  ExpectNoViolations();
}

INSTANTIATE_TEST_SUITE_P(Filters, OnlyFilter,
                         ::testing::Values(FilterCase{"Child", "CHILD", {1, 2, 3}}, FilterCase{"Parent", "PARENT", {0, 4}},
                                           FilterCase{"ParentAndChildren", "PARENT+", {0, 1, 2, 3, 4}},
                                           FilterCase{"ChildAndChildren", "CHILD+", {1, 2, 3}},
                                           FilterCase{"Lifted", "", {0, 1, 2, 3, 4}},
                                           FilterCase{"NoSuchProgram", "GAME+", {}}),
                         [](const ::testing::TestParamInfo<FilterCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace testbed
