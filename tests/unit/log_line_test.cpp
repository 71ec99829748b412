// Finishing, folding and storing log lines, and the clock columns.
#include "capture/log_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "capture/clock_columns.h"
#include "resident/guard_flags.h"
#include "cases/case_runner.h"
#include "test_support.h"

namespace {

class LogScenarioTable : public ResidentTest, public testing::WithParamInterface<LogScenario> {};

TEST_P(LogScenarioTable, StoresWhatItShould) {
  const LogScenario& scenario = GetParam();
  const uint16_t start = RunLogScenario(scenario);
  ASSERT_GE(LogBuffer.NextFree, start);
  EXPECT_EQ(std::string(LogBuffer.Text + start - 1, LogBuffer.NextFree - start), scenario.Expected);
  EXPECT_EQ(LogBuffer.NextFree, scenario.NextFree);
  EXPECT_EQ(FoldState.MissedCount, scenario.MissedCount);
  EXPECT_EQ(FoldState.RepeatCount, scenario.RepeatCount);
  if (LogBuffer.NextFree <= LogBufferSize) {
    EXPECT_EQ(LogBuffer.Text[LogBuffer.NextFree - 1], BufferCanary) << "nothing written behind NextFree";
  }
  EXPECT_EQ(GuardFlags.BufferBusy, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, LogScenarioTable, testing::ValuesIn(LogScenarios));

using LogLineTest = ResidentTest;

TEST_F(LogLineTest, ALineWithTimeOrDateIs79CharactersWithItsColumnsInPlace) {
  struct Layout {
    uint8_t Columns;
    int TimeColumn;  // 1-based, 0: none
    int DateColumn;
  };
  for (const Layout& layout : {Layout{ShowTime | ShowDate, 60, 72}, Layout{ShowTime, 69, 0}, Layout{ShowDate, 0, 72},
                               Layout{ShowIn | ShowFn | ShowTime | ShowDate, 60, 72}}) {
    for (const char* body : {"", "x", Line99}) {
      const LogScenario scenario{layout.Columns, 3, {{body, 1, 0}}, "", 0, 0, 0};
      RunLogScenario(scenario);
      const std::string line(LogBuffer.Text, LogBuffer.NextFree - 1);
      ASSERT_EQ(line.size(), 79u + 2u) << body;
      if (layout.TimeColumn != 0) {
        EXPECT_EQ(line.substr(layout.TimeColumn - 1, 11), "09:05:07.75");
      }
      if (layout.DateColumn != 0) {
        EXPECT_EQ(line.substr(layout.DateColumn - 1, 8), "07/04/91");
      }
    }
  }
}

// The caller and program columns follow all the others: what comes before
// them is fitted to 79 characters, with or without a clock column.
TEST_F(LogLineTest, CallerAndProgramFollowFromColumn80On) {
  CallOrigin.Caller = MakeFarPtr(0x0AF0, 0x0123);
  ClearText(CallOrigin.Program);
  AppendText(CallOrigin.Program, "GAME");
  auto fitted = [](std::string line, size_t width) {
    line.resize(width, ' ');
    return line;
  };
  const std::string version = std::string(" $21 $3D ") + VersionLine;
  const struct {
    uint8_t Columns;
    const char* Body;
    std::string Expected;
  } cases[] = {
      {ShowIn | ShowFn | ShowCaller | ShowProgram, VersionLine, fitted(version, 79) + " 0AF0:0123 GAME"},
      {ShowIn | ShowFn | ShowProgram, VersionLine, fitted(version, 79) + " GAME"},
      {ShowCaller, Line99, fitted(std::string(" ") + Line99, 79) + " 0AF0:0123"},
      {ShowTime | ShowCaller | ShowProgram, VersionLine,
       fitted(std::string(" ") + VersionLine, 67) + " 09:05:07.75 0AF0:0123 GAME"},
  };
  for (const auto& c : cases) {
    RunLogScenario(LogScenario{c.Columns, 3, {{c.Body, 1, 0}}, "", 0, 0, 0});
    EXPECT_EQ(std::string(LogBuffer.Text, LogBuffer.NextFree - 1), c.Expected + "\r\n") << int(c.Columns);
  }
}

TEST_F(LogLineTest, AsksDosForTimeAndDateOnlyWhenShown) {
  Host.Interrupt = RecordAndAnswer;
  const std::pair<uint8_t, std::vector<uint8_t>> cases[] = {
      {0, {}}, {ShowIn | ShowFn, {}}, {ShowTime, {0x2C}}, {ShowDate, {0x2A}}, {ShowTime | ShowDate, {0x2C, 0x2A}}};
  for (const auto& [columns, asked] : cases) {
    DosFunctionsAsked.clear();
    RunLogScenario(LogScenario{columns, 3, {{OpenLine, 1, 0}}, "", 0, 0, 0});
    EXPECT_EQ(DosFunctionsAsked, asked) << int(columns);
  }
}

void AnswerEarlyClock(uint8_t, RegisterFrame& regs) {
  if (regs.AH == 0x2C) {
    regs.CX = 0x0000;  // 00:00
    regs.DX = 0x0901;  // 9 s, 1/100
  } else {
    regs.CX = 2005;
    regs.DX = 0x0C1F;  // December 31st
  }
}

TEST_F(LogLineTest, ClockColumnsPadWithZeroAndShowTheYearModulo100) {
  Host.Interrupt = AnswerEarlyClock;
  FixedText<20> out;
  FormatTimeColumn(out);
  AppendChar(out, ' ');
  FormatDateColumn(out);
  EXPECT_EQ(ToString(out), "00:00:09.01 12/31/05");
}

// A flush that wrote only the first bytes of the buffer counts what the
// lines it did not write stood for, as they were stored: a line whose text
// reached the file is written, an empty line stands for no call, a notice
// for the calls it told of. Their text says nothing: neither a notice
// reworded with other digits in it nor a line that reads like a notice
// changes a count.
TEST_F(LogLineTest, AFailedFlushCountsWhatTheLinesNotWrittenStoodFor) {
  const LogScenario run{0, 3, {{VersionLine, 65600, 0}, {CloseLine, 1, 0}}, "", 0, 0, 0};
  // 3 lines of 28 characters and CR LF; an empty line; the notice of 65597
  // more, its text from 92 to 145; an empty line; the close line, its text
  // from 150 to 178.
  const std::string notice = "< call repeated 65597 more times >";
  const std::string reworded = "< 1991: 12 calls, 3 alike, 7 more>";
  const std::string noticeLike = std::string(FoldWidth, ' ') + "< 500 >.";
  ASSERT_EQ(reworded.size(), notice.size());
  struct Cut {
    uint16_t Written;
    uint32_t Missed;
  };
  for (const Cut cut : {Cut{0, 3 + 65597 + 1}, Cut{30, 2 + 65597 + 1}, Cut{90, 65597 + 1}, Cut{145, 65597 + 1},
                        Cut{146, 1}, Cut{178, 1}, Cut{179, 0}}) {
    for (const bool rewrite : {false, true}) {
      FoldState.FlushMissedCount = 0;
      RunLogScenario(run);
      ASSERT_EQ(std::string(LogBuffer.Text + 112, notice.size() + 2), notice + "\r\n");
      if (rewrite) {
        std::memcpy(LogBuffer.Text + 112, reworded.data(), reworded.size());
        std::memcpy(LogBuffer.Text + 30, noticeLike.data(), noticeLike.size());  // the second line
      }
      AccountFlush(cut.Written, static_cast<uint16_t>(LogBuffer.NextFree - 1));
      EXPECT_EQ(FoldState.FlushMissedCount, cut.Missed) << cut.Written << (rewrite ? " rewritten" : "");
    }
  }
  FoldState.FlushMissedCount = 0;
}

// Folded runs fill the buffer with notices until lines are lost; the
// records of the notices take room the lines do not overwrite. Two flushes
// that write nothing, with the notices of what is untold between them, as
// before the copy leaves, still count every call.
TEST_F(LogLineTest, ABufferFullOfNoticesLosesNoCount) {
  RunLogScenario(LogScenario{0, 3, {}, "", 0, 0, 0});
  FoldState.FlushMissedCount = 0;
  constexpr uint32_t Calls = 1000;
  for (uint32_t i = 0; i != Calls; ++i) {
    LogLineRecord line;
    AppendText(line.Text, i / 5 % 2 ? VersionLine : CloseLine);  // runs of 5: 3 lines and a notice of 2
    AppendLogLine(line, NoColumns);
  }
  ASSERT_NE(FoldState.MissedCount, 0u);
  ASSERT_LE(LogBuffer.NextFree - 1, LogBuffer.RecordsStart);
  AccountFlush(0, static_cast<uint16_t>(LogBuffer.NextFree - 1));
  StoreUntoldNotices();
  AccountFlush(0, static_cast<uint16_t>(LogBuffer.NextFree - 1));
  EXPECT_EQ(FoldState.FlushMissedCount, Calls);
  FoldState.FlushMissedCount = 0;
}

TEST_F(LogLineTest, StoreLineRefusesALineThatDoesNotFitAndKeepsTheBuffer) {
  FixedText<20> line;
  AppendText(line, "0123456789");
  LogBuffer.NextFree = LogBufferSize - 12;  // 10 characters and CR LF would end at 4096
  EXPECT_TRUE(StoreLine(line));
  EXPECT_EQ(LogBuffer.NextFree, LogBufferSize);
  EXPECT_FALSE(StoreLine(line));
  EXPECT_EQ(LogBuffer.NextFree, LogBufferSize);
  EXPECT_EQ(GuardFlags.BufferBusy, 0);
  LogBuffer.NextFree = 1;
}

}  // namespace
