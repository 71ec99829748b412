// Stack painting: how deep a program went into a stack of its own.
#include <gtest/gtest.h>

#include "testbed/testbed.h"

namespace testbed {
namespace {

// The guest's INT 61h pushes CX zero words on GuestStack, a 4095-byte array.
void UseGuestStack(Testbed& machine, uint16_t words) {
  RegisterFrame regs{};
  regs.CX = words;
  EXPECT_EQ(machine.Interrupt(0x61, regs).End, Ending::Returned);
}

TEST(StackPaint, HighWaterMarkOfANamedStackIsItsDeepestUse) {
  Testbed machine;
  ASSERT_EQ(machine.Run(STACK_USER_COM).End, Ending::Resident);
  std::optional<StackArea> stack = machine.PaintStack("GuestStack");
  ASSERT_TRUE(stack);
  EXPECT_EQ(stack->Size, 4095);
  EXPECT_EQ(stack->Bottom.Segment, machine.LastProgram().Psp);
  EXPECT_EQ(stack->Bottom.Offset, machine.LastProgram().Symbol("GuestStack")->Offset);
  EXPECT_EQ(machine.StackHighWater(*stack), 0);

  UseGuestStack(machine, 3);
  EXPECT_EQ(machine.StackHighWater(*stack), 6);
  UseGuestStack(machine, 100);
  EXPECT_EQ(machine.StackHighWater(*stack), 200);
  UseGuestStack(machine, 10);
  EXPECT_EQ(machine.StackHighWater(*stack), 200);  // the mark stays at the deepest use

  machine.PaintStack(*stack);
  UseGuestStack(machine, 10);
  EXPECT_EQ(machine.StackHighWater(*stack), 20);
  UseGuestStack(machine, 2047);
  EXPECT_EQ(machine.StackHighWater(*stack), 4094);
  EXPECT_TRUE(machine.Unsupported().empty()) << machine.Unsupported().front();
}

TEST(StackPaint, OnlySymbolsOfSizedObjectsNameAStack) {
  Testbed machine;
  ASSERT_EQ(machine.Run(STACK_USER_COM).End, Ending::Resident);
  EXPECT_FALSE(machine.PaintStack("NoSuchStack"));
  EXPECT_FALSE(machine.PaintStack("_resident_end"));  // a linker symbol: an address, no size
}

struct TouchCase {
  const char* Name;
  int Touched;  // offset from the bottom of the last byte a run changed; -1: none
  uint16_t ExpectedMark;
};

class PaintedRange : public ::testing::TestWithParam<TouchCase> {};

TEST_P(PaintedRange, ReportsTheBytesFromTheLowestChangeToTheTop) {
  const TouchCase& c = GetParam();
  Testbed machine;
  StackArea area{FarAdvance(machine.Scratch(), 0x101), 64};
  machine.PaintStack(area);
  if (c.Touched >= 0) machine.WriteByte(FarAdvance(area.Bottom, static_cast<uint16_t>(c.Touched)), 0x00);
  machine.WriteByte(FarAdvance(area.Bottom, 63), 0x00);  // the top byte is always used first
  EXPECT_EQ(machine.StackHighWater(area), c.ExpectedMark);
}

INSTANTIATE_TEST_SUITE_P(Touches, PaintedRange,
                         ::testing::Values(TouchCase{"TopByteOnly", -1, 1}, TouchCase{"Middle", 40, 24},
                                           TouchCase{"Bottom", 0, 64}),
                         [](const ::testing::TestParamInfo<TouchCase>& info) { return info.param.Name; });

TEST(PaintedRange, UntouchedIsZeroAndTheBytesAroundItStayAsTheyWere) {
  Testbed machine;
  FarPtr at = FarAdvance(machine.Scratch(), 0x200);
  machine.WriteBlock(at, std::string(34, 'x'));
  StackArea area{FarAdvance(at, 1), 32};
  machine.PaintStack(area);
  EXPECT_EQ(machine.StackHighWater(area), 0);
  EXPECT_EQ(machine.ReadByte(at), 'x');
  EXPECT_EQ(machine.ReadByte(FarAdvance(at, 33)), 'x');
  EXPECT_EQ(machine.ReadBlock(area.Bottom, 4), std::string(reinterpret_cast<const char*>(StackPaint), 4));
}

}  // namespace
}  // namespace testbed
