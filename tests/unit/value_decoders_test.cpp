// The value decoders on register values and on fixtures of caller memory.
#include "decode/value_decoders.h"

#include <gtest/gtest.h>

#include <cstring>

#include "cases/case_runner.h"
#include "decode/memory_decoders.h"
#include "test_support.h"

namespace {

class ValueTable : public testing::TestWithParam<ValueCase> {};

TEST_P(ValueTable, GivesItsText) {
  FixedText<255> out;
  RunValueCase(GetParam(), out);
  EXPECT_EQ(ToString(out), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ValueTable, testing::ValuesIn(ValueCases));

// Fixtures go into the middle of a segment, with filler around them.
const FarPtr Scratch = MakeFarPtr(0x2345, 0x0100);

class MemoryTable : public testing::TestWithParam<MemoryCase> {};

TEST_P(MemoryTable, GivesItsText) {
  FixedText<255> out;
  RunMemoryCase(GetParam(), Scratch, out);
  EXPECT_EQ(ToString(out), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MemoryTable, testing::ValuesIn(MemoryCases));

TEST(MemoryDecoders, LeaveTheCallersMemoryAsItWas) {
  uint8_t before[ScratchSize] = {};
  uint8_t* memory = Host.Memory + 0x23450 + 0x100;
  for (const MemoryCase& c : MemoryCases) {
    FixedText<255> out;
    RunMemoryCase(c, Scratch, out);
    std::memcpy(before, memory, ScratchSize);
    FixedText<255> again;
    RunMemoryCase(c, Scratch, again);
    EXPECT_EQ(std::memcmp(before, memory, ScratchSize), 0) << c.Expected;
    EXPECT_EQ(ToString(again), ToString(out));
  }
}

// A path at the end of a segment goes on at offset 0 of the same segment.
TEST(MemoryDecoders, ReadWithinTheSegment) {
  Host.Memory[0x30000 + 0xFFFE] = 'a';
  Host.Memory[0x30000 + 0xFFFF] = 'b';
  Host.Memory[0x30000] = 'c';
  Host.Memory[0x30001] = 0;
  FixedText<79> out;
  ReadCallerText(out, MakeFarPtr(0x3000, 0xFFFE), 79);
  EXPECT_EQ(ToString(out), "ABC");
}

TEST(ValueDecoders, CutAtTheLineCapacity) {
  FixedText<10> out;
  AppendText(out, "Drive ");
  LogicalDriveName(out, 0);
  EXPECT_EQ(ToString(out), "Drive (Def");
}

}  // namespace
