// The Information texts of logged DOS calls, on register sets and fixtures
// of the caller's memory.
#include "decode/information.h"

#include <gtest/gtest.h>

#include <vector>

#include "cases/case_runner.h"
#include "test_support.h"

namespace {

class InformationTable : public ResidentTest, public testing::WithParamInterface<InformationCase> {
 protected:
  void SetUp() override {
    ResidentTest::SetUp();
    DosFunctionsAsked.clear();
    Host.Interrupt = RecordAndAnswer;
  }
};

TEST_P(InformationTable, GivesItsText) {
  FixedText<255> out;
  RunInformationCase(GetParam(), out);
  EXPECT_EQ(ToString(out), GetParam().Expected);
}

// The extended error is asked for only after a failed call, the disk
// transfer area only after one that succeeded (or an FCB search, which
// leaves the carry flag alone), each at most once.
TEST_P(InformationTable, AsksDosOnlyWhatTheCallCalls) {
  FixedText<255> out;
  RunInformationCase(GetParam(), out);
  const bool failed = GetParam().Returned.Carry != 0;
  const uint8_t function = GetParam().Sent.AX >> 8;
  unsigned errors = 0;
  unsigned dtas = 0;
  for (uint8_t asked : DosFunctionsAsked) {
    ASSERT_TRUE(asked == 0x59 || asked == 0x2F) << int(asked);
    (asked == 0x59 ? errors : dtas)++;
  }
  EXPECT_LE(errors, failed ? 1u : 0u);
  EXPECT_LE(dtas, failed && function != 0x11 && function != 0x12 ? 0u : 1u);
  if (errors != 0) {
    EXPECT_EQ(DosFunctionsAsked.front(), 0x59) << "the extended error first";
  }
}

// Only the segments of the registers sent and returned and of the disk
// transfer area are read.
TEST_P(InformationTable, ReadsOnlyTheSegmentsTheCallPointsInto) {
  const InformationCase& c = GetParam();
  std::vector<uint16_t> outside;
  Host.ReadCheck = [&](FarPtr at) {
    const uint16_t s = at.Segment;
    if (s != c.Sent.DS && s != c.Sent.ES && s != c.Returned.DS && s != c.Returned.ES && s != DtaSegment)
      outside.push_back(s);
  };
  FixedText<255> out;
  RunInformationCase(c, out);
  EXPECT_TRUE(outside.empty()) << std::hex << outside.front();
}

// After a 20-character Operation column the text is cut at the line's 99
// characters and is otherwise the same.
TEST_P(InformationTable, IsCutAtTheLineCapacity) {
  FixedText<255> whole;
  RunInformationCase(GetParam(), whole);
  FixedText<99> line;
  AppendRepeated(line, '.', 20);
  AppendInformation(SentFrame(GetParam()), ReturnedFrame(GetParam()), line);
  EXPECT_EQ(ToString(line), std::string(20, '.') + ToString(whole).substr(0, 79));
}

INSTANTIATE_TEST_SUITE_P(Cases, InformationTable, testing::ValuesIn(InformationCases));

using InformationTest = ResidentTest;

// Function numbers without a text append nothing, whatever the registers.
TEST_F(InformationTest, FunctionsWithoutATextAppendNothingAndAskNothing) {
  Host.Interrupt = RecordAndAnswer;
  const uint8_t functions[] = {0x00, 0x0D, 0x18, 0x1D, 0x1E, 0x20, 0x31, 0x34, 0x37, 0x4B, 0x4C, 0x50, 0x51, 0x52,
                               0x53, 0x55, 0x5D, 0x5E, 0x5F, 0x60, 0x61, 0x63, 0x64, 0x69, 0x6A, 0x6B, 0x6D, 0x80,
                               0xB6, 0xC7, 0xF3, 0xFF};
  for (uint8_t function : functions) {
    for (uint16_t flags : {uint16_t{0}, CarryFlag}) {
      RegisterFrame sent{};
      sent.AH = function;
      sent.AL = 0x01;
      sent.DS = Caller;
      RegisterFrame returned = sent;
      returned.Flags = flags;
      FixedText<99> line;
      DosFunctionsAsked.clear();
      AppendInformation(sent, returned, line);
      EXPECT_EQ(line.Length, 0) << int(function);
      EXPECT_TRUE(DosFunctionsAsked.empty()) << int(function);
    }
  }
}

}  // namespace
