// Real DOS programs on the testbed: the file-services guest, the guest TSR
// and the banner of VUZ-TSR.COM.
#include <gtest/gtest.h>

#include "expected_texts.h"
#include "testbed/testbed.h"

namespace testbed {
namespace {

// Runs the guest to its end and checks it from both sides: what it printed about each DOS call,
// then what the testbed's disk holds afterwards.
TEST(GuestPrograms, FileServicesGuestSeesTheResultsOfARealDos) {
  Testbed machine;
  RunResult run = machine.Run(FILE_SERVICES_COM);

  ASSERT_EQ(run.End, Ending::Exited) << run.FaultText;
  EXPECT_EQ(run.ExitCode, 0);
  // Handle 5 is the first one free after the five standard handles; close
  // leaves AX as it found it, find first gives AX = 0.
  EXPECT_EQ(machine.ScreenText(),
            "create cf=0 ax=0005\r\n"
            "write cf=0 ax=000F\r\n"
            "seek cf=0 ax=0007\r\n"
            "read cf=0 ax=0007\r\n"
            "testbed\r\n"
            "close cf=0 ax=3E00\r\n"
            "close again cf=1 ax=0006\r\n"
            "find cf=0 ax=0000\r\n"
            "GUEST.DAT size 000F\r\n"
            "find next cf=1 ax=0012\r\n"
            "open missing cf=1 ax=0002\r\n");
  // These 15 bytes are the 000F that the guest printed for its write and for the size found.
  EXPECT_EQ(machine.ReadFile("C:\\GUEST.DAT"), "Hello, testbed!");
  EXPECT_EQ(machine.FileAttributes("GUEST.DAT"), AttrArchive);
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(machine.Unsupported().empty()) << machine.Unsupported().front();
}

TEST(GuestPrograms, GuestTsrStaysResidentAndInterceptsDosCalls) {
  Testbed machine;
  RunResult run = machine.Run(GUEST_TSR_COM, "/Q LOG.TXT");
  ASSERT_EQ(run.End, Ending::Resident) << run.FaultText;
  const Program& tsr = machine.LastProgram();
  // The tail is a length byte, the text and a carriage return: 0Bh counts the 11 characters from
  // the leading space, which the argument above lacks, to the last T.
  EXPECT_EQ(machine.ReadBlock(MakeFarPtr(tsr.Psp, PspCommandTail), 13), std::string("\x0B /Q LOG.TXT\r", 13));
  std::optional<FarPtr> end = tsr.Symbol("_resident_end");
  std::optional<FarPtr> hook = tsr.Symbol("GuestDosHook");
  std::optional<FarPtr> chained = tsr.Symbol("ChainedCalls");
  // Stops the test here if a symbol is missing, since the lines below dereference all three.
  ASSERT_TRUE(end && hook && chained);
  // Symbol offsets count from the PSP, so the PSP is part of the resident size, rounded up to
  // whole paragraphs: an end at 0A21h gives A3h.
  EXPECT_EQ(run.ResidentParagraphs, (end->Offset + 15) / 16);
  EXPECT_EQ(machine.Vector(0x21).Segment, tsr.Psp);
  EXPECT_EQ(machine.Vector(0x21).Offset, hook->Offset);
  EXPECT_EQ(machine.CurrentPsp(), machine.ForegroundPsp());
  // The baseline for the counter checks below; it must be read before the first call made here.
  uint16_t chainedBefore = machine.ReadWord(*chained);

  // Given the TSR resident, when the test calls DOS, then the TSR's own
  // function is answered by it and every other call reaches DOS through it.
  RegisterFrame own{};
  own.AX = 0xE700;
  // Carry goes in set, so finding it clear afterwards shows that the hook cleared it.
  own.Flags = CarryFlag;
  ASSERT_EQ(machine.Interrupt(0x21, own).End, Ending::Returned);
  EXPECT_EQ(own.AX, 0x4B4F);
  // The hook returns its counter in BX, and its own function does not add to it.
  EXPECT_EQ(own.BX, chainedBefore);
  EXPECT_EQ(own.Flags & CarryFlag, 0);

  RegisterFrame version{};
  version.AX = 0x3000;
  ASSERT_EQ(machine.Interrupt(0x21, version).End, Ending::Returned);
  EXPECT_EQ(version.AL, 5);
  EXPECT_EQ(version.AH, 0);

  std::string missing = "C:\\NONE.TXT";
  // DOS reads a file name up to a zero byte, so the terminator must be copied along.
  missing += '\0';
  machine.WriteBlock(machine.Scratch(), missing);
  RegisterFrame open{};
  open.AX = 0x3D00;
  open.DS = machine.Scratch().Segment;
  open.DX = machine.Scratch().Offset;
  ASSERT_EQ(machine.Interrupt(0x21, open).End, Ending::Returned);
  EXPECT_EQ(open.Flags & CarryFlag, CarryFlag);
  EXPECT_EQ(open.AX, 0x0002);

  machine.WriteFile("C:\\THERE.TXT", "x");
  std::string there = "C:\\THERE.TXT";
  there += '\0';
  machine.WriteBlock(machine.Scratch(), there);
  RegisterFrame found{};
  found.AX = 0x3D00;
  found.Flags = CarryFlag;
  found.DS = machine.Scratch().Segment;
  found.DX = machine.Scratch().Offset;
  ASSERT_EQ(machine.Interrupt(0x21, found).End, Ending::Returned);
  EXPECT_EQ(found.Flags & CarryFlag, 0);
  // The failed open took no handle, so 5 is still the first free one.
  EXPECT_EQ(found.AX, 0x0005);

  // The three calls passed on are the version request and the two opens; E700h is not among them.
  EXPECT_EQ(machine.ReadWord(*chained), chainedBefore + 3);
  EXPECT_TRUE(machine.Unsupported().empty()) << machine.Unsupported().front();
}

// With "?" the program must exit normally rather than stay resident, with nothing on the screen
// but banner and usage.
TEST(GuestPrograms, VuzTsrShowsItsBannerAndUsageAndEndsWithCodeZero) {
  Testbed machine;
  RunResult run = machine.Run(VUZ_TSR_COM, "?");
  ASSERT_EQ(run.End, Ending::Exited) << run.FaultText;
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(machine.ScreenText(), expected::Banner + expected::Usage);
  EXPECT_TRUE(machine.Unsupported().empty()) << machine.Unsupported().front();
}

}  // namespace
}  // namespace testbed
