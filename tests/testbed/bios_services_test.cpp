// The BIOS as an AT's: device services that take time with interrupts
// enabled, and the keyboard intercept of INT 15h.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "testbed/testbed.h"

namespace testbed {
namespace {

struct DiskTimeCase {
  const char* Name;
  uint16_t ServiceLoops;
  bool TicksLandInside;
};

class DiskServiceTime : public ::testing::TestWithParam<DiskTimeCase> {};

TEST_P(DiskServiceTime, LetsTimerTicksIn) {
  const DiskTimeCase& c = GetParam();
  Options options;
  options.TimerPeriod = 50;
  options.Bios.ServiceLoops = c.ServiceLoops;
  Testbed machine(options);
  // Where each tick interrupted the CPU: the return address on the stack.
  std::vector<FarPtr> interrupted;
  machine.HookInterrupt(0x08, [&](Registers& r) {
    interrupted.push_back(MakeFarPtr(machine.ReadWord(MakeFarPtr(r.SS, static_cast<uint16_t>(r.SP + 2))),
                                     machine.ReadWord(MakeFarPtr(r.SS, r.SP))));
    return HookAction::Chain;
  });
  for (int i = 0; i < 20; ++i) {
    RegisterFrame reset{};
    reset.DX = 0x0080;
    ASSERT_EQ(machine.Interrupt(0x13, reset).End, Ending::Returned);
    EXPECT_EQ(reset.Flags & CarryFlag, 0);
  }
  EXPECT_EQ(!interrupted.empty(), c.TicksLandInside);
  // Inside INT 13h: past its entry, before the entry of the next service.
  FarPtr entry = machine.Vector(0x13);
  FarPtr next = machine.Vector(0x14);
  for (FarPtr at : interrupted) {
    EXPECT_EQ(at.Segment, entry.Segment);
    EXPECT_GT(at.Offset, entry.Offset);
    EXPECT_LT(at.Offset, next.Offset);
  }
}

INSTANTIATE_TEST_SUITE_P(Loops, DiskServiceTime,
                         ::testing::Values(DiskTimeCase{"Default", BiosOptions{}.ServiceLoops, true},
                                           DiskTimeCase{"None", 0, false}),
                         [](const ::testing::TestParamInfo<DiskTimeCase>& info) { return info.param.Name; });

TEST(KeyboardIntercept, SeesEveryScanCodeAndMayDropOrChangeIt) {
  Testbed machine;
  std::vector<std::pair<uint8_t, bool>> offered;  // scan code, CF set on entry
  machine.HookInterrupt(0x15, [&](Registers& r) {
    if (r.AH != 0x4F) return HookAction::Chain;
    offered.emplace_back(r.AL, (r.Flags & FlagCarry) != 0);
    if (r.AL == 0x1E) r.Flags = static_cast<uint16_t>(r.Flags & ~FlagCarry);  // 'a' pressed: dropped
    if (r.AL == 0x30) r.AL = 0x2F;                                            // 'b' pressed: reported as V
    return HookAction::Return;
  });
  machine.TypeKey(0x1E, 'a');
  machine.TypeKey(0x30, 'b');
  ASSERT_EQ(machine.Idle(1).End, Ending::Returned);
  EXPECT_EQ(offered, (std::vector<std::pair<uint8_t, bool>>{{0x1E, true}, {0x9E, true}, {0x30, true}, {0xB0, true}}));

  RegisterFrame read{};
  ASSERT_EQ(machine.Interrupt(0x16, read).End, Ending::Returned);
  EXPECT_EQ(read.AX, 0x2F62);
  RegisterFrame peek{};
  peek.AX = 0x0100;
  machine.Interrupt(0x16, peek);
  EXPECT_EQ(peek.Flags & ZeroFlag, ZeroFlag);  // nothing else came in
}

}  // namespace
}  // namespace testbed
