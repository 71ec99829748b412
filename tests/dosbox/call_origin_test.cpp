// Who made each call, in DOSBox: PARENT.COM starts CHILD.COM (the same
// program) three times, with the caller and program columns on and INT 2Fh
// watched, without a filter, with ONLY PARENT and with ONLY PARENT+.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dosbox_runner.h"
#include "expected_texts.h"

namespace {

// "PARENT 1234:0156" lines of a run's output: the program, the INT's address.
std::vector<std::pair<std::string, std::string>> Reported(const std::string& output) {
  std::vector<std::pair<std::string, std::string>> calls;
  for (const std::string& line : expected::Lines(output))
    if (line.starts_with("PARENT ") || line.starts_with("CHILD ")) calls.push_back({line.substr(0, line.find(' ')), line.substr(line.find(' ') + 1)});
  return calls;
}

TEST(CallOriginInDosBox, LinesNameTheParentAndTheChildAndTheFilterPicksThem) {
  dosbox::RunRequest request = dosbox::WithHostFiles({VUZ_TSR_COM, VUZ_COM, PARENT_COM, WAIT_COM});
  request.Files["CHILD.COM"] = request.Files.at("PARENT.COM");
  request.Commands = {
      {.Line = "VUZ-TSR.COM VUZ.LOG"},
      {.Line = "VUZ.COM CALLER ON PROGRAM ON WATCH 2F"},
      {.Line = "PARENT.COM"},
      {.Line = "VUZ.COM ONLY PARENT"},
      {.Line = "PARENT.COM"},
      {.Line = "VUZ.COM ONLY PARENT+"},
      {.Line = "PARENT.COM"},
      {.Line = "WAIT.COM"},
  };
  const dosbox::RunResult result = dosbox::RunHeadless(request);
  ASSERT_FALSE(result.TimedOut) << result.Log;
  ASSERT_EQ(result.Commands.size(), 8u);
  for (const dosbox::CommandResult& command : result.Commands) EXPECT_EQ(command.ExitCode, 0) << command.Output;

  // The lines each run of the family should have left, in order: the
  // parent's version and drive, between them the child's version,
  // equipment list and watched multiplex call, which ONLY PARENT leaves out.
  const char* const starts[] = {" $21 $30 Get DOS Version", " $21 $30 Get DOS Version", " $11 $",
                                " $2F $16 Int $2F AX=$1600", " $21 $19 Get Current Disk"};
  struct Expected {
    std::string Start, Columns;
  };
  std::vector<Expected> expected;
  for (size_t run : {2u, 4u, 6u}) {
    const auto calls = Reported(result.Commands[run].Output);
    ASSERT_EQ(calls.size(), 5u) << result.Commands[run].Output;
    for (size_t i = 0; i != calls.size(); ++i)
      if (run != 4 || calls[i].first == "PARENT") expected.push_back({starts[i], " " + calls[i].second + " " + calls[i].first});
  }
  ASSERT_TRUE(result.Files.contains("VUZ.LOG"));
  const std::string& log = result.Files.at("VUZ.LOG");
  std::vector<std::string> family;
  for (const std::string& line : expected::Lines(log))
    if (line.ends_with(" PARENT") || line.ends_with(" CHILD")) family.push_back(line);
  ASSERT_EQ(family.size(), expected.size()) << log;
  for (size_t i = 0; i != family.size(); ++i) {
    EXPECT_TRUE(family[i].starts_with(expected[i].Start)) << family[i];
    EXPECT_EQ(family[i].substr(79), expected[i].Columns) << family[i];
  }
  // Nothing else made a call that is logged; the heading titles the columns.
  size_t calls = 0;
  for (const std::string& line : expected::Lines(log)) calls += line.starts_with(" $");
  EXPECT_EQ(calls, family.size()) << log;
  EXPECT_TRUE(log.starts_with(expected::Heading(false))) << "the columns came on after the heading";
}

}  // namespace
