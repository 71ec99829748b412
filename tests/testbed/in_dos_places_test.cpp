// InDOS and the critical-error byte sit where a real DOS of the reported
// version keeps them, and the DOS really raises them.
#include <gtest/gtest.h>

#include "resident_helpers.h"
#include "testbed/testbed.h"

namespace testbed {
namespace {

struct VersionCase {
  const char* Name;
  uint8_t Major;
  uint8_t Minor;
  bool CriticalErrorBelow;  // the second DOS 3.00 layout
  int CriticalErrorDelta;   // critical-error byte minus InDOS
  int InDosOffset;          // -1: not fixed by the layout
};

class InDosPlaces : public ::testing::TestWithParam<VersionCase> {};

TEST_P(InDosPlaces, FollowTheReportedVersion) {
  const VersionCase& c = GetParam();
  Testbed machine(WithDos(c.Major, c.Minor, c.CriticalErrorBelow));

  RegisterFrame version{};
  version.AX = 0x3000;
  machine.Interrupt(0x21, version);
  EXPECT_EQ(version.AL, c.Major);
  EXPECT_EQ(version.AH, c.Minor);

  RegisterFrame address{};
  address.AX = 0x3400;
  machine.Interrupt(0x21, address);
  FarPtr inDos = MakeFarPtr(address.ES, address.BX);
  FarPtr critical = MakeFarPtr(address.ES, static_cast<uint16_t>(address.BX + c.CriticalErrorDelta));
  if (c.InDosOffset >= 0) {
    EXPECT_EQ(address.BX, c.InDosOffset);
  }

  // While a DOS call waits for the console, InDOS is 1; while INT 24h runs,
  // InDOS is 0 and the critical-error byte is 1.
  int idleCalls = 0;
  machine.HookInterrupt(0x28, [&](Registers&) {
    ++idleCalls;
    EXPECT_EQ(machine.ReadByte(inDos), 1);
    EXPECT_EQ(machine.ReadByte(critical), 0);
    return HookAction::Chain;
  });
  machine.TypeKey(0x1E, 'a');
  RegisterFrame read{};
  read.AX = 0x0700;
  ASSERT_EQ(machine.Interrupt(0x21, read).End, Ending::Returned);
  EXPECT_GT(idleCalls, 0);

  int criticalCalls = 0;
  machine.HookInterrupt(0x24, [&](Registers& r) {
    ++criticalCalls;
    EXPECT_EQ(machine.ReadByte(inDos), 0);
    EXPECT_EQ(machine.ReadByte(critical), 1);
    r.AL = 0;
    return HookAction::Return;
  });
  machine.SetDriveNotReady(1);
  RegisterFrame dir{};
  dir.AX = 0x3600;
  machine.Interrupt(0x21, dir);
  EXPECT_EQ(criticalCalls, 1);
  EXPECT_EQ(machine.ReadByte(inDos), 0);
  EXPECT_EQ(machine.ReadByte(critical), 0);
  EXPECT_EQ(machine.InDosAddress().Offset, inDos.Offset);
  EXPECT_EQ(machine.CriticalErrorAddress().Offset, critical.Offset);
}

INSTANTIATE_TEST_SUITE_P(Versions, InDosPlaces,
                         ::testing::Values(VersionCase{"Dos211", 2, 11, false, +1, -1},
                                           VersionCase{"Dos300At019C", 3, 0, false, -1, 0x019C},
                                           VersionCase{"Dos300Below", 3, 0, true, -0x01AA, -1},
                                           VersionCase{"Dos330", 3, 30, false, -1, -1},
                                           VersionCase{"Dos500", 5, 0, false, -1, -1},
                                           VersionCase{"Dos622", 6, 22, false, -1, -1},
                                           VersionCase{"Dos2000", 20, 0, false, -1, -1}),
                         [](const ::testing::TestParamInfo<VersionCase>& info) { return info.param.Name; });

TEST(InDos, IsRaisedWhileAnyServiceRunsWithInterruptsEnabled) {
  Options options;
  options.TimerPeriod = 50;  // ticks land everywhere, also inside the DOS
  Testbed machine(options);
  int ticksInsideDos = 0;
  int ticksOutside = 0;
  machine.HookInterrupt(0x1C, [&](Registers&) {
    (machine.InDos() != 0 ? ticksInsideDos : ticksOutside) += 1;
    return HookAction::Chain;
  });
  RunResult run = machine.Run(FILE_SERVICES_COM);
  ASSERT_EQ(run.End, Ending::Exited);
  EXPECT_GT(ticksInsideDos, 0);
  EXPECT_GT(ticksOutside, 0);
}

}  // namespace
}  // namespace testbed
