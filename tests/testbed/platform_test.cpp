// The platform layer's primitives in 16-bit code on the testbed: the exit
// chain and Halt, IntCall, CallHandler and DosCallAt, and the interrupt entry
// path.
// PLATFORM.COM prints one line per check (tests/guest/platform_check.cpp);
// a mask of 0000 means every register the check filled with a pattern (the
// upper halves of the 32-bit registers, FS, GS) kept it, ESP's upper half is
// zero after a call and as the caller set it after an interrupt through the
// entry path, and DF clear.
#include <gtest/gtest.h>

#include "testbed/hex.h"
#include "testbed/testbed.h"

namespace testbed {
namespace {

TEST(Platform, CallPrimitivesEntryPathAndExitChainKeepTheirContract) {
  Testbed machine;
  RunResult run = machine.Run(PLATFORM_COM);
  ASSERT_EQ(run.End, Ending::Exited) << run.FaultText;
  EXPECT_EQ(run.ExitCode, 3);
  const std::optional<FarPtr> back = machine.LastProgram().Symbol("WorkloadInt61Return");
  ASSERT_TRUE(back.has_value());
  const std::string s = Hex(run.Psp, 4);
  const std::string ip = Hex(back->Offset, 4);
  EXPECT_EQ(machine.ScreenText(),
            // A handler that changes everything, sets IF and DF in the flags
            // it returns: the frame gets its registers and its low flags byte
            // (ZF set, CF clear), the frame's high byte (F7), IP and CS stay,
            // and interrupts are still off afterwards.
            "clobber mask 0000\r\n"
            "clobber if 0000\r\n"
            "clobber frame 1111 2222 3333 4444 5555 6666 7777 8888 9999 1234 5678 F742\r\n"
            // A handler returning with RETF 2 and interrupts off: on again.
            "retf2 mask 0000\r\n"
            "retf2 if 0200\r\n"
            "retf2 frame 4242 0B0B 0C0C 0D0D 0E0E 0F0F 0101 " + s + " " + s + " 1234 5678 F702\r\n"
            // A preset carry survives a handler that only returns.
            "iret keeps cf F703\r\n"
            "iret keeps no cf 0002\r\n"
            "intcall ax 4242\r\n"
            "service frame segments 0001\r\n"
            // DosCallAt on a handler that changes everything: every register,
            // the segment registers and the flags come back, interrupts off;
            // AX and the clear carry are the result. On one that notes what
            // it got: AX, BX, CX, DS:DX and ES = DS as sent, CF set by INT,
            // and the carry it returns set makes the result fail.
            "doscall clobber mask 0000\r\n"
            "doscall clobber if 0000\r\n"
            "doscall clobber ax 1111\r\n"
            "doscall clobber ok 0001\r\n"
            "doscall record mask 0000\r\n"
            "doscall record ax 5A5A\r\n"
            "doscall record ok 0000\r\n"
            "doscall record seen 3E00 0B0B 0C0C 0D0D 4321 4321 0207\r\n"
            // Through the entry path: every register back as the handler set
            // it, CF set by it; it saw the caller's frame (IP where the
            // INT 61h returns to), on our segment with interrupts off and DF
            // clear.
            "entry mask 0000\r\n"
            "entry out 1001 1002 1003 1004 1005 1006 1007 1009 1008 0000 0000 0203\r\n"
            "entry seen 0001 0B0B 0C0C 0D0D 0E0E 0F0F 0101 " + s + " " + s + " " + ip + " " + s + " 0202\r\n"
            "entry ss=ds=es=own 0001\r\n"
            "entry flags if df 0000\r\n"
            "entry esp high 0000\r\n"
            // Chained: the previous handler gets the frame as the handler
            // left it and returns straight to the caller.
            "chain mask 0000\r\n"
            "chain previous ax 0002\r\n"
            "chain previous cx 2002\r\n"
            "chain out 0002 BEEF 2002 0D0D 0E0E 0F0F 0101 " + s + " " + s + " 0000 0000 0203\r\n"
            // The same interrupt inside its handler goes to the previous one.
            "nested mask 0000\r\n"
            "nested bx BEEF\r\n"
            "busy after 0000\r\n"
            // A far read is not moved past the stores around it.
            "peek own word 1234\r\n"
            "peek own byte 0078\r\n"
            // Halt runs the exit handlers newest first, with the exit code.
            "exit second, code 0003\r\n"
            "exit first, code 0003\r\n");
  EXPECT_TRUE(machine.Unsupported().empty()) << machine.Unsupported().front();
}

}  // namespace
}  // namespace testbed
