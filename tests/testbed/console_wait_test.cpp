// Console input that waits inside DOS: the DOS polls INT 16h and issues
// INT 28h with InDOS raised until a key comes.
#include <gtest/gtest.h>

#include <vector>

#include "testbed/testbed.h"

namespace testbed {
namespace {

TEST(ConsoleWait, WaitingReadIssuesInt28WithInDosRaised) {
  Testbed machine;
  std::vector<uint8_t> inDosSeen;
  machine.HookInterrupt(0x28, [&](Registers&) {
    inDosSeen.push_back(machine.InDos());
    return HookAction::Chain;
  });

  // Given no key, when the foreground reads one through function 08h,
  // then the call keeps waiting inside DOS, idling through INT 28h.
  RegisterFrame read{};
  read.AX = 0x0800;
  EXPECT_EQ(machine.Interrupt(0x21, read, 100000).End, Ending::LimitReached);
  ASSERT_GT(inDosSeen.size(), 10u);
  for (uint8_t inDos : inDosSeen) EXPECT_EQ(inDos, 1);
  EXPECT_EQ(machine.InDos(), 1);

  // When a key arrives, the call returns it and InDOS is down again.
  machine.TypeKey(0x1E, 'a');
  RunResult done = machine.Continue();
  ASSERT_EQ(done.End, Ending::Returned);
  EXPECT_EQ(done.Regs.AL, 'a');
  EXPECT_EQ(machine.InDos(), 0);
  EXPECT_TRUE(machine.ScreenText().empty());  // no echo
}

// Only the console functions idle through INT 28h: a handle read from CON
// runs on DOS's disk stack and waits inside the BIOS.
TEST(ConsoleWait, HandleReadFromConWaitsWithoutInt28) {
  Testbed machine;
  int idleCalls = 0;
  machine.HookInterrupt(0x28, [&](Registers&) {
    ++idleCalls;
    return HookAction::Chain;
  });
  FarPtr buffer = machine.Scratch();
  RegisterFrame read{};
  read.AX = 0x3F00;
  read.BX = 0;  // standard input: CON
  read.CX = 10;
  read.DS = buffer.Segment;
  read.DX = buffer.Offset;
  EXPECT_EQ(machine.Interrupt(0x21, read, 100000).End, Ending::LimitReached);
  EXPECT_EQ(machine.InDos(), 1);
  machine.TypeKey(0x1E, 'a');
  machine.TypeKey(0x1C, '\r');
  RunResult done = machine.Continue();
  ASSERT_EQ(done.End, Ending::Returned);
  EXPECT_EQ(done.Regs.AX, 3);
  EXPECT_EQ(machine.ReadBlock(buffer, 3), "a\r\n");
  EXPECT_EQ(idleCalls, 0);
}

TEST(ConsoleWait, DirectConsoleInputDoesNotWait) {
  Testbed machine;
  RegisterFrame none{};
  none.AX = 0x06FF;
  none.DX = 0x00FF;
  ASSERT_EQ(machine.Interrupt(0x21, none).End, Ending::Returned);
  EXPECT_EQ(none.Flags & ZeroFlag, ZeroFlag);
  EXPECT_EQ(none.AL, 0);

  machine.TypeKey(0x30, 'b');
  machine.Idle(1);
  RegisterFrame one{};
  one.AX = 0x0600;
  one.DX = 0x00FF;
  ASSERT_EQ(machine.Interrupt(0x21, one).End, Ending::Returned);
  EXPECT_EQ(one.Flags & ZeroFlag, 0);
  EXPECT_EQ(one.AL, 'b');
}

TEST(ConsoleWait, BufferedInputEchoesAndEditsTheLine) {
  Testbed machine;
  for (auto [scan, ascii] : {std::pair{0x23, 'h'}, {0x17, 'i'}, {0x2D, 'x'}, {0x0E, 0x08}, {0x12, '!'}, {0x1C, '\r'}})
    machine.TypeKey(static_cast<uint8_t>(scan), static_cast<uint8_t>(ascii));
  FarPtr buffer = machine.Scratch();
  machine.WriteByte(buffer, 10);
  RegisterFrame regs{};
  regs.AX = 0x0A00;
  regs.DS = buffer.Segment;
  regs.DX = buffer.Offset;
  ASSERT_EQ(machine.Interrupt(0x21, regs).End, Ending::Returned);
  EXPECT_EQ(machine.ReadBlock(buffer, 6), std::string("\x0A\x03hi!\r", 6));
  EXPECT_EQ(machine.ScreenText(), "hix\b \b!\r");
}

}  // namespace
}  // namespace testbed
