// DOS calls made from interrupt handlers: the ones a real DOS could serve
// at that moment pass, the others are recorded in Unsupported().
#include <gtest/gtest.h>

#include <functional>

#include "guest_code.h"
#include "resident_helpers.h"
#include "testbed/testbed.h"

namespace testbed {
namespace {

// Where a test's handler, its data and its results go in the scratch area.
struct Places {
  FarPtr Code;
  uint16_t Name;    // "C:\DATA.TXT"
  uint16_t Text;    // "idle"
  uint16_t Flag;    // OnlyOnce
  uint16_t Runs;    // a count of the handler's runs
  uint16_t Result;  // AX, BX, CX of the handler's last call
};

Places Prepare(Testbed& machine) {
  FarPtr base = machine.Scratch();
  Places p{base, static_cast<uint16_t>(base.Offset + 0x200), static_cast<uint16_t>(base.Offset + 0x210),
           static_cast<uint16_t>(base.Offset + 0x300), static_cast<uint16_t>(base.Offset + 0x302),
           static_cast<uint16_t>(base.Offset + 0x304)};
  machine.WriteBlock(MakeFarPtr(base.Segment, p.Name), std::string("C:\\DATA.TXT", 12));
  machine.WriteBlock(MakeFarPtr(base.Segment, p.Text), "idle");
  machine.WriteBlock(MakeFarPtr(base.Segment, p.Flag), std::string(10, '\0'));
  return p;
}

void Install(Testbed& machine, uint8_t vector, const Places& p, const GuestCode& code) {
  machine.WriteBlock(p.Code, code.Text());
  machine.SetVector(vector, p.Code);
}

// The calls a handler makes, and the Unsupported() entry they should give.
struct HandlerCase {
  const char* Name;
  std::function<void(GuestCode&, const Places&)> Calls;
  const char* Violation;           // empty: the calls are safe
  const char* DataFile = nullptr;  // what C:\DATA.TXT holds afterwards, when the calls write it
};

void ExpectViolation(const Testbed& machine, const char* violation) {
  if (*violation == '\0') {
    EXPECT_TRUE(machine.Unsupported().empty()) << machine.Unsupported().front();
    return;
  }
  ASSERT_FALSE(machine.Unsupported().empty());
  EXPECT_EQ(machine.Unsupported().front(), violation);
}

void CreateWriteClose(GuestCode& g, const Places& p) {
  g.MovAx(0x3C00).MovCx(0).MovDx(p.Name).Int(0x21);
  g.MovBxAx().MovAx(0x4000).MovCx(4).MovDx(p.Text).Int(0x21);
  g.MovAx(0x3E00).Int(0x21);
}

void ExtendedError(GuestCode& g, const Places& p) {
  g.MovAx(0x5900).MovBx(0).Int(0x21).StoreAx(p.Result).StoreBx(static_cast<uint16_t>(p.Result + 2));
  g.StoreCx(static_cast<uint16_t>(p.Result + 4));
}

void OneCall(GuestCode& g, uint16_t ax) { g.MovAx(ax).MovDx('x').Int(0x21); }

// INT 28h, issued while a console function waits for a key, runs on DOS's
// I/O stack: the disk and auxiliary stacks are free for its handler.
class FromIdleInterrupt : public ::testing::TestWithParam<HandlerCase> {};

TEST_P(FromIdleInterrupt, MayUseTheFunctionsAboveTheConsoleOnes) {
  const HandlerCase& c = GetParam();
  Testbed machine;
  Places p = Prepare(machine);
  GuestCode handler;
  handler.Enter().OnlyOnce(p.Flag);
  c.Calls(handler, p);
  handler.Leave().Iret();
  Install(machine, 0x28, p, handler);

  RegisterFrame read{};
  read.AX = 0x0800;
  ASSERT_EQ(machine.Interrupt(0x21, read, 200000).End, Ending::LimitReached);
  EXPECT_EQ(machine.ReadByte(MakeFarPtr(p.Code.Segment, p.Flag)), 1);  // the handler ran
  machine.TypeKey(0x1E, 'a');
  ASSERT_EQ(machine.Continue().End, Ending::Returned);
  EXPECT_EQ(machine.InDos(), 0);
  ExpectViolation(machine, c.Violation);
  if (c.DataFile != nullptr) {
    EXPECT_EQ(machine.ReadFile("C:\\DATA.TXT"), c.DataFile);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Calls, FromIdleInterrupt,
    ::testing::Values(HandlerCase{"CreateWriteClose", CreateWriteClose, "", "idle"},
                      HandlerCase{"ExtendedError", ExtendedError, ""},
                      HandlerCase{"GetPsp", [](GuestCode& g, const Places&) { OneCall(g, 0x6200); }, ""},
                      HandlerCase{"ConsoleOutput", [](GuestCode& g, const Places&) { OneCall(g, 0x0200); },
                                  "INT 21h AX=0200 called from INT 28h"},
                      HandlerCase{"ConsoleStatus", [](GuestCode& g, const Places&) { OneCall(g, 0x0B00); },
                                  "INT 21h AX=0B00 called from INT 28h"}),
    [](const ::testing::TestParamInfo<HandlerCase>& info) { return info.param.Name; });

// An INT 24h handler runs while the failing call holds the disk stack:
// console functions, 59h and the caller-stack functions are safe there.
class FromCriticalErrorHandler : public ::testing::TestWithParam<HandlerCase> {};

TEST_P(FromCriticalErrorHandler, MayUseConsoleFunctionsAndExtendedErrorOnly) {
  const HandlerCase& c = GetParam();
  Testbed machine;
  Places p = Prepare(machine);
  machine.WriteFile("C:\\DATA.TXT", "data");
  GuestCode handler;
  handler.Enter().Count(p.Runs);
  c.Calls(handler, p);
  handler.Leave().MovAl(3).Iret();  // fail the call
  Install(machine, 0x24, p, handler);

  machine.SetDriveNotReady(1);
  RegisterFrame open = DosRegs(0x3D00, MakeFarPtr(p.Code.Segment, p.Name));
  ASSERT_EQ(machine.Interrupt(0x21, open).End, Ending::Returned);
  EXPECT_EQ(machine.ReadWord(MakeFarPtr(p.Code.Segment, p.Runs)), 1);
  EXPECT_EQ(open.Flags & CarryFlag, CarryFlag);
  EXPECT_EQ(open.AX, ErrorFailOnInt24);
  ExpectViolation(machine, c.Violation);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, FromCriticalErrorHandler,
    ::testing::Values(HandlerCase{"ExtendedError", ExtendedError, ""},
                      HandlerCase{"ConsoleOutput", [](GuestCode& g, const Places&) { OneCall(g, 0x0200); }, ""},
                      HandlerCase{"GetPsp", [](GuestCode& g, const Places&) { OneCall(g, 0x5100); }, ""},
                      HandlerCase{"OpenFile",
                                  [](GuestCode& g, const Places& p) { g.MovAx(0x3D00).MovDx(p.Name).Int(0x21); },
                                  "INT 21h AX=3D00 called from a critical-error handler"},
                      HandlerCase{"GetTime", [](GuestCode& g, const Places&) { OneCall(g, 0x2C00); },
                                  "INT 21h AX=2C00 called from a critical-error handler"}),
    [](const ::testing::TestParamInfo<HandlerCase>& info) { return info.param.Name; });

// 59h tells the INT 24h handler what went wrong; once the handler has
// failed the call, it tells the program that.
TEST(FromCriticalErrorHandler, ExtendedErrorDescribesTheCriticalErrorThenTheFailure) {
  Testbed machine;
  Places p = Prepare(machine);
  GuestCode handler;
  handler.Enter();
  ExtendedError(handler, p);
  handler.Leave().MovAl(3).Iret();
  Install(machine, 0x24, p, handler);
  machine.SetDriveNotReady(1);
  RegisterFrame open = DosRegs(0x3D00, MakeFarPtr(p.Code.Segment, p.Name));
  ASSERT_EQ(machine.Interrupt(0x21, open).End, Ending::Returned);
  FarPtr result = MakeFarPtr(p.Code.Segment, p.Result);
  EXPECT_EQ(machine.ReadWord(result), ErrorDriveNotReady);
  EXPECT_EQ(machine.ReadWord(FarAdvance(result, 2)), 0x0507);  // hardware failure, retry after the user acts
  EXPECT_EQ(machine.ReadByte(FarAdvance(result, 5)), LocusBlockDevice);

  RegisterFrame after{};
  after.AX = 0x5900;
  ASSERT_EQ(machine.Interrupt(0x21, after).End, Ending::Returned);
  EXPECT_EQ(after.AX, ErrorFailOnInt24);
  EXPECT_EQ(after.BX, 0x0D04);  // unknown, abort with clean-up
  EXPECT_EQ(after.CH, LocusUnknown);
}

// DOS leaves itself before it issues INT 23h: the handler may call any
// function, and when it returns the console call starts again.
TEST(FromBreakHandler, MayCallDos) {
  Testbed machine;
  Places p = Prepare(machine);
  GuestCode handler;
  handler.Enter().Count(p.Runs);
  OneCall(handler, 0x2C00);
  handler.Leave().Iret();
  Install(machine, 0x23, p, handler);
  machine.TypeKey(0x2E, 0x03);
  machine.TypeKey(0x1E, 'a');
  RegisterFrame read{};
  read.AX = 0x0100;
  ASSERT_EQ(machine.Interrupt(0x21, read).End, Ending::Returned);
  EXPECT_EQ(read.AL, 'a');
  EXPECT_EQ(machine.ReadWord(MakeFarPtr(p.Code.Segment, p.Runs)), 1);
  ExpectViolation(machine, "");
}

// A timer tick that lands while a DOS call is in progress: only the
// functions DOS serves on the caller's stack are safe from its handler.
struct TickCase {
  const char* Name;
  uint16_t Ax;
  bool DuringDosCall;
  const char* Violation;
};

class FromTimerTick : public ::testing::TestWithParam<TickCase> {};

TEST_P(FromTimerTick, MayCallDosOnlyWhenInDosIsClear) {
  const TickCase& c = GetParam();
  Options options;
  options.TimerPeriod = 1000;
  options.Dos.ServiceLoops = 3000;  // a DOS call long enough for ticks to land in it
  Testbed machine(options);
  Places p = Prepare(machine);
  // Once only: ticks come faster than a handler that calls DOS could serve them.
  GuestCode handler;
  handler.Enter().OnlyOnce(p.Flag);
  OneCall(handler, c.Ax);
  handler.Leave().Iret();
  Install(machine, 0x1C, p, handler);

  if (c.DuringDosCall) {
    RegisterFrame reset{};
    reset.AX = 0x0D00;
    ASSERT_EQ(machine.Interrupt(0x21, reset).End, Ending::Returned);
  } else {
    ASSERT_EQ(machine.Idle(2).End, Ending::Returned);
  }
  EXPECT_EQ(machine.ReadByte(MakeFarPtr(p.Code.Segment, p.Flag)), 1);
  ExpectViolation(machine, c.Violation);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, FromTimerTick,
    ::testing::Values(TickCase{"GetTimeInsideDos", 0x2C00, true, "INT 21h AX=2C00 re-entered while InDOS is set"},
                      TickCase{"GetPspInsideDos", 0x6200, true, ""},
                      TickCase{"ControlBreakStateInsideDos", 0x3300, true, ""},
                      TickCase{"UnknownFunctionInsideDos", 0xB600, true, ""},
                      TickCase{"GetTimeOutsideDos", 0x2C00, false, ""}),
    [](const ::testing::TestParamInfo<TickCase>& info) { return info.param.Name; });

// DOS 2.x serves 50h and 51h on its I/O stack, or on the auxiliary stack
// while the critical-error byte is set; from DOS 3 on they run on the
// caller's stack and are safe anywhere.
enum class Where { Idle, IdleWithCriticalByte, TickInsideDos, CriticalErrorHandler };

struct PspCase {
  const char* Name;
  uint8_t Major;
  uint16_t Ax;
  Where Context;
  const char* Violation;
};

class PspCalls : public ::testing::TestWithParam<PspCase> {};

TEST_P(PspCalls, AreSafeWhereTheVersionServesThemOnAFreeStack) {
  const PspCase& c = GetParam();
  Options options;
  options.Dos.Major = c.Major;
  options.Dos.Minor = c.Major == 2 ? 11 : 0;
  if (c.Context == Where::TickInsideDos) {
    options.TimerPeriod = 1000;
    options.Dos.ServiceLoops = 3000;
  }
  Testbed machine(options);
  Places p = Prepare(machine);
  const FarPtr critical = machine.CriticalErrorAddress();
  const bool raise = c.Context == Where::IdleWithCriticalByte;
  GuestCode handler;
  handler.Enter();
  if (c.Context == Where::CriticalErrorHandler) {
    handler.Count(p.Runs);
  } else {
    handler.OnlyOnce(p.Flag);
  }
  if (raise) handler.PokeByte(critical.Segment, critical.Offset, 0xFF);
  handler.MovBx(machine.CurrentPsp()).MovAx(c.Ax).Int(0x21);
  if (raise) handler.PokeByte(critical.Segment, critical.Offset, 0);
  handler.Leave();
  if (c.Context == Where::CriticalErrorHandler) handler.MovAl(0);  // ignore: DOS 2 cannot fail a call
  handler.Iret();

  switch (c.Context) {
    case Where::Idle:
    case Where::IdleWithCriticalByte: {
      Install(machine, 0x28, p, handler);
      RegisterFrame read{};
      read.AX = 0x0800;
      ASSERT_EQ(machine.Interrupt(0x21, read, 200000).End, Ending::LimitReached);
      machine.TypeKey(0x1E, 'a');
      ASSERT_EQ(machine.Continue().End, Ending::Returned);
      break;
    }
    case Where::TickInsideDos: {
      Install(machine, 0x1C, p, handler);
      RegisterFrame reset{};
      reset.AX = 0x0D00;
      ASSERT_EQ(machine.Interrupt(0x21, reset).End, Ending::Returned);
      break;
    }
    case Where::CriticalErrorHandler: {
      Install(machine, 0x24, p, handler);
      machine.WriteFile("C:\\DATA.TXT", "data");
      machine.SetDriveNotReady(1);
      RegisterFrame open = DosRegs(0x3D00, MakeFarPtr(p.Code.Segment, p.Name));
      ASSERT_EQ(machine.Interrupt(0x21, open).End, Ending::Returned);
      EXPECT_EQ(machine.ReadWord(MakeFarPtr(p.Code.Segment, p.Runs)), 1);
      break;
    }
  }
  if (c.Context != Where::CriticalErrorHandler) {
    EXPECT_EQ(machine.ReadByte(MakeFarPtr(p.Code.Segment, p.Flag)), 1);  // the handler ran
  }
  EXPECT_EQ(machine.InDos(), 0);
  EXPECT_EQ(machine.ReadByte(critical), 0);
  EXPECT_EQ(machine.CurrentPsp(), machine.ForegroundPsp());
  ExpectViolation(machine, c.Violation);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, PspCalls,
    ::testing::Values(
        PspCase{"Dos2GetFromIdle", 2, 0x5100, Where::Idle, "INT 21h AX=5100 called from INT 28h"},
        PspCase{"Dos2SetFromIdle", 2, 0x5000, Where::Idle, "INT 21h AX=5000 called from INT 28h"},
        PspCase{"Dos2GetFromIdleWithCriticalByte", 2, 0x5100, Where::IdleWithCriticalByte, ""},
        PspCase{"Dos2SetFromIdleWithCriticalByte", 2, 0x5000, Where::IdleWithCriticalByte, ""},
        PspCase{"Dos2GetInsideDos", 2, 0x5100, Where::TickInsideDos, "INT 21h AX=5100 re-entered while InDOS is set"},
        PspCase{"Dos2GetFromCriticalErrorHandler", 2, 0x5100, Where::CriticalErrorHandler, ""},
        PspCase{"Dos5GetFromIdle", 5, 0x5100, Where::Idle, ""},
        PspCase{"Dos5SetFromIdle", 5, 0x5000, Where::Idle, ""},
        PspCase{"Dos5GetInsideDos", 5, 0x5100, Where::TickInsideDos, ""}),
    [](const ::testing::TestParamInfo<PspCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace testbed
