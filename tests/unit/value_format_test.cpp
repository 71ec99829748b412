// The number and column formatters at their edges.
#include "decode/value_format.h"

#include <gtest/gtest.h>

#include "cases/case_runner.h"
#include "test_support.h"

namespace {

// Runs each row of FormatCases through RunFormatCase and compares the text, then calls the helpers
// directly on small buffers to pin appending and the capacity limit.
class FormatTable : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatTable, GivesItsText) {
  const FormatCase& c = GetParam();
  FixedText<255> out;
  RunFormatCase(c, out);
  EXPECT_EQ(ToString(out), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatTable, testing::ValuesIn(FormatCases));

TEST(FormatHelpers, AppendBehindWhatIsThereAndStopAtTheCapacity) {
  FixedText<6> out;
  AppendText(out, "x=");
  FormatHex(out, 0xBEEF, 4, '0');
  EXPECT_EQ(ToString(out), "x=BEEF");
  // The prefix and four hex digits, 2 + 4, already fill all 6 characters, so neither digit of 12
  // may appear.
  FormatDecimal(out, 12);
  EXPECT_EQ(ToString(out), "x=BEEF");

  FixedText<4> padded;
  AppendText(padded, "ab");
  FitToWidth(padded, 9);  // pads no further than the capacity
  EXPECT_EQ(ToString(padded), "ab  ");
}

}  // namespace
