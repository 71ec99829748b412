// A drive that is not ready: the DOS calls INT 24h with the error code in
// DI and does what the handler answers.
#include <gtest/gtest.h>

#include "resident_helpers.h"
#include "testbed/testbed.h"

namespace testbed {
namespace {

RegisterFrame OpenCall(Testbed& machine, const std::string& path) { return WithName(machine, 0x3D00, path); }

struct AnswerCase {
  const char* Name;
  uint8_t Answer;
  unsigned FailingAccesses;
  uint16_t ExpectedCarry;
  uint16_t ExpectedAx;
  int ExpectedCalls;
};

class CriticalErrorAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(CriticalErrorAnswer, IsHonoured) {
  const AnswerCase& c = GetParam();
  Testbed machine;
  machine.WriteFile("C:\\DATA.TXT", "data");
  int calls = 0;
  machine.HookInterrupt(0x24, [&](Registers& r) {
    ++calls;
    EXPECT_EQ(r.DI, 0x0002);             // drive not ready
    EXPECT_EQ(r.AL, 2);                  // drive C:
    EXPECT_EQ(r.AH & 0x80, 0);           // a disk error
    EXPECT_EQ(r.AH & 0x38, 0x38);        // fail, retry and ignore allowed
    EXPECT_EQ(machine.ReadByte(machine.CriticalErrorAddress()), 1);
    EXPECT_EQ(machine.InDos(), 0);
    r.AL = c.Answer;
    return HookAction::Return;
  });
  machine.SetDriveNotReady(c.FailingAccesses);
  RegisterFrame open = OpenCall(machine, "C:\\DATA.TXT");
  ASSERT_EQ(machine.Interrupt(0x21, open).End, Ending::Returned);
  EXPECT_EQ(calls, c.ExpectedCalls);
  EXPECT_EQ(open.Flags & CarryFlag, c.ExpectedCarry);
  EXPECT_EQ(open.AX, c.ExpectedAx);
  EXPECT_EQ(machine.ReadByte(machine.CriticalErrorAddress()), 0);
  EXPECT_EQ(machine.InDos(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CriticalErrorAnswer,
    ::testing::Values(AnswerCase{"Ignore", 0, 1, 0, 0x0000, 1},
                      AnswerCase{"RetryUntilReady", 1, 2, 0, 0x0005, 2},
                      AnswerCase{"Fail", 3, 1, CarryFlag, 0x0053, 1}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return info.param.Name; });

TEST(CriticalError, AbortEndsTheProgram) {
  Testbed machine;
  machine.HookInterrupt(0x24, [&](Registers& r) {
    r.AL = 2;
    return HookAction::Return;
  });
  machine.SetDriveNotReady(1);
  RunResult run = machine.Run(FILE_SERVICES_COM);
  ASSERT_EQ(run.End, Ending::Exited) << run.FaultText;
  EXPECT_EQ(run.Type, EndType::CriticalError);
  EXPECT_EQ(machine.ScreenText(), "");  // ended in its first call, the create
  EXPECT_EQ(machine.CurrentPsp(), machine.ForegroundPsp());
  EXPECT_EQ(machine.InDos(), 0);
}

// A DOS that allows only some answers says so in AH, and turns an answer
// it does not allow into Fail, or a Fail it does not allow into Abort.
TEST(CriticalError, AnswerTheDosDoesNotAllowIsTurnedIntoAnother) {
  struct Case {
    uint8_t Allowed;
    uint8_t Answer;
    bool Ends;  // with the program, as Abort does; or the call fails
  };
  for (const Case& c : {Case{0x30, 3, true}, Case{0x18, 0, false}, Case{0x28, 1, false}}) {
    SCOPED_TRACE(testing::Message() << "allowed " << int{c.Allowed} << ", answer " << int{c.Answer});
    Options options;
    options.Dos.CriticalErrorAllowed = c.Allowed;
    Testbed machine(options);
    uint8_t ah = 0;
    machine.HookInterrupt(0x24, [&](Registers& r) {
      ah = r.AH;
      r.AL = c.Answer;
      return HookAction::Return;
    });
    machine.SetDriveNotReady(1);
    RegisterFrame open = OpenCall(machine, "C:\\ANY.TXT");
    const RunResult run = machine.Interrupt(0x21, open);
    EXPECT_EQ(ah & 0x38, c.Allowed);
    if (c.Ends) {
      ASSERT_EQ(run.End, Ending::Exited) << run.FaultText;
      EXPECT_EQ(run.Type, EndType::CriticalError);
    } else {
      ASSERT_EQ(run.End, Ending::Returned) << run.FaultText;
      EXPECT_EQ(open.Flags & CarryFlag, CarryFlag);
      EXPECT_EQ(open.AX, 0x0053);
    }
  }
}

TEST(CriticalError, TheDosOwnHandlerFailsTheCallAndLeavesRecords) {
  Testbed machine;
  machine.SetDriveNotReady(1);
  RegisterFrame open = OpenCall(machine, "C:\\ANY.TXT");
  ASSERT_EQ(machine.Interrupt(0x21, open).End, Ending::Returned);
  EXPECT_EQ(open.Flags & CarryFlag, CarryFlag);
  EXPECT_EQ(open.AX, 0x0053);
  ASSERT_EQ(machine.CriticalErrors().size(), 1u);
  EXPECT_EQ(machine.CriticalErrors()[0].DI, 0x0002);
}

TEST(CriticalError, DevicesAndOtherDrivesNeverMeetIt) {
  Testbed machine;
  machine.SetDriveNotReady(5);
  RegisterFrame console = OpenCall(machine, "CON");
  ASSERT_EQ(machine.Interrupt(0x21, console).End, Ending::Returned);
  EXPECT_EQ(console.Flags & CarryFlag, 0);
  RegisterFrame absent = OpenCall(machine, "D:\\X.TXT");
  ASSERT_EQ(machine.Interrupt(0x21, absent).End, Ending::Returned);
  EXPECT_EQ(absent.Flags & CarryFlag, CarryFlag);
  EXPECT_EQ(absent.AX, 0x0003);
  EXPECT_TRUE(machine.CriticalErrors().empty());
}

}  // namespace
}  // namespace testbed
