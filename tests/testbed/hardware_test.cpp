// The machine under the DOS: timer ticks reaching INT 08h and 1Ch, keys
// travelling from port 60h through IRQ 1 and INT 09h into the BIOS buffer,
// and deterministic instruction counts.
#include <gtest/gtest.h>

#include "guest_code.h"
#include "testbed/testbed.h"

namespace testbed {
namespace {

TEST(Hardware, TimerTicksReachInt08AndInt1C) {
  Options options;
  options.TimerPeriod = 5000;
  Testbed machine(options);
  int userTicks = 0;
  machine.HookInterrupt(0x1C, [&](Registers&) {
    ++userTicks;
    return HookAction::Chain;
  });

  // When the foreground idles for three ticks, each IRQ 0 runs the BIOS
  // INT 08h, which counts the tick and issues INT 1Ch; its end of interrupt
  // lets the next tick in.
  ASSERT_EQ(machine.Idle(3).End, Ending::Returned);
  EXPECT_EQ(userTicks, 3);
  EXPECT_EQ(machine.TimerInterrupts(), 3u);
  EXPECT_EQ(machine.ReadDword(MakeFarPtr(BdaSegment, BdaTickCount)), 3u);
  EXPECT_GE(machine.Time(), 3u * 5000);
}

TEST(Hardware, NoTimerInterruptWhileTheLastOneIsInService) {
  Options options;
  options.TimerPeriod = 1000;
  Testbed machine(options);
  int ticks = 0;
  // A handler that never sends an end of interrupt holds off every later tick.
  machine.HookInterrupt(0x08, [&](Registers&) {
    ++ticks;
    return HookAction::Return;
  });
  RunResult idle = machine.Idle(2, 20000);
  EXPECT_EQ(idle.End, Ending::LimitReached);
  EXPECT_EQ(ticks, 1);
}

// OCW3 chooses what the command port reads: the requests (at first, and
// after 0Ah) or the lines in service (after 0Bh); an OCW3 without RR set
// keeps the choice, and the data port always reads the mask.
TEST(Hardware, PicCommandPortReadsTheRegisterOcw3Chose) {
  Pic pic;
  pic.Raise(IrqTimer);
  pic.Raise(IrqKeyboard);
  pic.Acknowledge(IrqKeyboard);
  pic.WritePort(0x21, 0x80);
  EXPECT_EQ(pic.ReadPort(0x20), 0x01);
  struct Step {
    uint16_t Port;
    uint8_t Value;
    uint8_t Reads;
  };
  const Step steps[] = {{0x20, 0x0B, 0x02}, {0x20, 0x08, 0x02}, {0x20, 0x0A, 0x01},
                        {0x20, 0x0B, 0x02}, {0x20, 0x20, 0x00}, {0x20, 0x0A, 0x01}};
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "write " << int{s.Value});
    pic.WritePort(s.Port, s.Value);
    EXPECT_EQ(pic.ReadPort(0x20), s.Reads);
    EXPECT_EQ(pic.ReadPort(0x21), 0x80);
  }
}

// A guest INT 09h handler reads the in-service registers of both
// controllers: IRQ 1 on the master, nothing on the slave.
TEST(Hardware, KeyboardHandlerReadsTheInServiceRegistersOfBothControllers) {
  Testbed machine;
  const FarPtr code = FarAdvance(machine.Scratch(), 0x0400);
  const uint16_t results = static_cast<uint16_t>(code.Offset + 0x100);
  machine.WriteBlock(MakeFarPtr(code.Segment, results), std::string(6, '\xFF') + '\0');  // and OnlyOnce's flag
  const FarPtr bios = machine.Vector(0x09);
  GuestCode handler;
  handler.Enter().OnlyOnce(static_cast<uint16_t>(results + 6));
  handler.MovAx(0x000B).OutAl(0x20).InAl(0x20).StoreAx(results);
  handler.MovAx(0x000A).OutAl(0x20).InAl(0x20).StoreAx(static_cast<uint16_t>(results + 2));
  handler.MovAx(0x000B).OutAl(0xA0).InAl(0xA0).StoreAx(static_cast<uint16_t>(results + 4));
  handler.MovAl(0x0A).OutAl(0xA0);
  handler.Leave().JmpFar(bios.Segment, bios.Offset);
  machine.WriteBlock(code, handler.Text());
  machine.SetVector(0x09, code);
  machine.TypeKey(0x1E, 'a');
  ASSERT_EQ(machine.Idle(1).End, Ending::Returned);
  EXPECT_EQ(machine.ReadWord(MakeFarPtr(code.Segment, results)), 0x0002);
  EXPECT_EQ(machine.ReadWord(MakeFarPtr(code.Segment, static_cast<uint16_t>(results + 2))), 0x0000);
  EXPECT_EQ(machine.ReadWord(MakeFarPtr(code.Segment, static_cast<uint16_t>(results + 4))), 0x0000);
  EXPECT_TRUE(machine.Unsupported().empty()) << machine.Unsupported().front();
}

TEST(Hardware, KeyPressTravelsThroughIrq1IntoTheKeyBufferAndInt16) {
  Testbed machine;
  int keyboardInterrupts = 0;
  machine.HookInterrupt(0x09, [&](Registers&) {
    ++keyboardInterrupts;
    return HookAction::Chain;
  });
  machine.TypeKey(0x1E, 'a');
  ASSERT_EQ(machine.Idle(1).End, Ending::Returned);
  EXPECT_EQ(keyboardInterrupts, 2);  // make and break code

  RegisterFrame peek{};
  peek.AX = 0x0100;
  machine.Interrupt(0x16, peek);
  EXPECT_EQ(peek.Flags & ZeroFlag, 0);
  EXPECT_EQ(peek.AX, 0x1E61);

  RegisterFrame read{};
  machine.Interrupt(0x16, read);
  EXPECT_EQ(read.AX, 0x1E61);

  RegisterFrame empty{};
  empty.AX = 0x0100;
  machine.Interrupt(0x16, empty);
  EXPECT_EQ(empty.Flags & ZeroFlag, ZeroFlag);
}

TEST(Hardware, ShiftKeysSetTheirOwnBitsOfTheShiftState) {
  Testbed machine;
  FarPtr shiftState = MakeFarPtr(BdaSegment, BdaShiftState);
  struct Step {
    bool Press;
    uint8_t Scan;
    uint8_t Expected;
  };
  const Step steps[] = {{true, ScanLeftShift, ShiftLeft},
                        {true, ScanRightShift, ShiftLeft | ShiftRight},
                        {true, ScanCtrl, ShiftLeft | ShiftRight | ShiftCtrl},
                        {false, ScanLeftShift, ShiftRight | ShiftCtrl},
                        {false, ScanCtrl, ShiftRight},
                        {false, ScanRightShift, 0}};
  for (const Step& s : steps) {
    if (s.Press) machine.PressKey(s.Scan);
    else machine.ReleaseKey(s.Scan);
    ASSERT_EQ(machine.Idle(1).End, Ending::Returned);
    EXPECT_EQ(machine.ReadByte(shiftState), s.Expected) << "scan " << int(s.Scan) << " press " << s.Press;
  }
  RegisterFrame state{};
  state.AX = 0x0200;
  machine.PressKey(ScanAlt);
  machine.Idle(1);
  machine.Interrupt(0x16, state);
  EXPECT_EQ(state.AL, ShiftAlt);
  // Shift keys put nothing into the key buffer.
  RegisterFrame peek{};
  peek.AX = 0x0100;
  machine.Interrupt(0x16, peek);
  EXPECT_EQ(peek.Flags & ZeroFlag, ZeroFlag);
}

TEST(Hardware, InstructionsAreCountedExactlyAndPerSegment) {
  Testbed machine;
  // mov cx, 10 / loop $ / iret: twelve instructions in the foreground's segment.
  machine.WriteBlock(machine.Scratch(), std::string("\xB9\x0A\x00\xE2\xFE\xCF", 6));
  machine.SetVector(0x60, machine.Scratch());
  uint64_t total = machine.Instructions();
  uint64_t inForeground = machine.InstructionsIn(machine.ForegroundPsp());
  RegisterFrame regs{};
  ASSERT_EQ(machine.Interrupt(0x60, regs).End, Ending::Returned);
  EXPECT_EQ(machine.InstructionsIn(machine.ForegroundPsp()) - inForeground, 12u);
  EXPECT_EQ(machine.Instructions() - total, 12u);
}

TEST(Hardware, TheSameRunGivesTheSameCounts) {
  auto counts = [] {
    Options options;
    options.TimerPeriod = 700;  // ticks land inside the program and the DOS
    Testbed machine(options);
    RunResult run = machine.Run(FILE_SERVICES_COM);
    EXPECT_EQ(run.End, Ending::Exited);
    return std::make_tuple(machine.Instructions(), machine.InstructionsIn(run.Psp), machine.TimerInterrupts(),
                           machine.ScreenText());
  };
  auto first = counts();
  EXPECT_GT(std::get<1>(first), 0u);
  EXPECT_LT(std::get<1>(first), std::get<0>(first));
  EXPECT_GT(std::get<2>(first), 0u);
  EXPECT_EQ(counts(), first);
}

}  // namespace
}  // namespace testbed

namespace testbed {
namespace {

TEST(Hardware, SpeakerRecorderSeesTheGateAndTimer2) {
  Testbed machine;
  // Speaker on at divisor 2982 (400 Hz), 50 loop turns, speaker off.
  static const char bytes[] =
      "\xE4\x61\x0C\x03\xE6\x61"  // in al,61h; or al,3; out 61h,al
      "\xB0\xB6\xE6\x43"          // mov al,0B6h; out 43h,al
      "\xB0\xA6\xE6\x42"          // mov al,0A6h; out 42h,al
      "\xB0\x0B\xE6\x42"          // mov al,0Bh; out 42h,al
      "\xB9\x32\x00\xE2\xFE"      // mov cx,50; loop $
      "\xE4\x61\x24\xFC\xE6\x61"  // in al,61h; and al,0FCh; out 61h,al
      "\xCF";
  machine.WriteBlock(machine.Scratch(), std::string(bytes, sizeof bytes - 1));
  machine.SetVector(0x60, machine.Scratch());
  RegisterFrame regs{};
  ASSERT_EQ(machine.Interrupt(0x60, regs).End, Ending::Returned);
  ASSERT_EQ(machine.SpeakerEvents().size(), 5u);
  EXPECT_EQ(machine.SpeakerEvents()[0].Port, 0x61);
  EXPECT_EQ(machine.SpeakerEvents()[0].Value & 3, 3);
  std::vector<Tone> tones = machine.Tones();
  ASSERT_EQ(tones.size(), 1u);
  EXPECT_EQ(tones[0].Divisor, 2982);
  // Stamped at each OUT: six timer instructions, mov cx, fifty loops, in/and/out.
  EXPECT_EQ(tones[0].End - tones[0].Start, 6u + 1 + 50 + 3);
}

TEST(Hardware, MouseIsAbsentOrCountsCursorCalls) {
  Testbed without;
  EXPECT_TRUE(IsNil(without.Vector(0x33)));

  Options options;
  options.Bios.MousePresent = true;
  Testbed with(options);
  RegisterFrame reset{};
  with.Interrupt(0x33, reset);
  EXPECT_EQ(reset.AX, 0xFFFF);
  for (uint16_t function : {0x0002, 0x0001, 0x0002}) {
    RegisterFrame call{};
    call.AX = function;
    with.Interrupt(0x33, call);
  }
  EXPECT_EQ(with.MouseHideCalls(), 2);
  EXPECT_EQ(with.MouseShowCalls(), 1);
}

TEST(Hardware, EquipmentAndMemorySizeAreTheTestsChoice) {
  Options options;
  options.Bios.EquipmentWord = 0x4461;
  options.Bios.MemoryKb = 512;
  Testbed machine(options);
  RegisterFrame equipment{};
  machine.Interrupt(0x11, equipment);
  EXPECT_EQ(equipment.AX, 0x4461);
  RegisterFrame memory{};
  machine.Interrupt(0x12, memory);
  EXPECT_EQ(memory.AX, 512);
}

}  // namespace
}  // namespace testbed
