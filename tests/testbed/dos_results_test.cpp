// DOS results to the register, as MS-DOS gives them: the dispatcher's
// answer above the last function, the registers of 0Ch, 30h, 38h, 43h,
// 4Eh and 4Fh, the extended error of 59h, console output that follows
// handle 1, and FCB file sizes from the directory entry.
#include <gtest/gtest.h>

#include <optional>

#include "resident_helpers.h"
#include "testbed/testbed.h"

namespace testbed {
namespace {

// Four of the five values carry a nonzero AL, so the cleared AL shows in the result: 6D12h must
// come back as 6D00h, with AH untouched.
TEST(DosResults, FunctionsAboveTheLastAnswerAlZeroAndKeepTheCarry) {
  Testbed machine;
  for (uint16_t ax : {0x6D12, 0xB600, 0xDC34, 0xF3FF, 0xFF01}) {
    // Both entry states are tried, because a dispatcher that simply cleared or set the carry would
    // pass with one of them.
    for (uint16_t carry : {uint16_t{0}, CarryFlag}) {
      RegisterFrame regs{};
      regs.AX = ax;
      regs.Flags = carry;
      ASSERT_EQ(machine.Interrupt(0x21, regs).End, Ending::Returned);
      EXPECT_EQ(regs.AX, ax & 0xFF00) << std::hex << ax;
      EXPECT_EQ(regs.Flags & CarryFlag, carry) << std::hex << ax;
    }
  }
  // The streamed front() is evaluated only when the expectation fails, that is, when the list has
  // an entry to show.
  EXPECT_TRUE(machine.Unsupported().empty()) << machine.Unsupported().front();
}

struct ResultCase {
  const char* Name;
  uint16_t Ax;
  std::optional<uint8_t> Oem;  // DosOptions::Oem, when the case chooses it
  uint16_t ExpectedAx;
  // An int rather than a uint16_t, so that -1 lies outside the values a register can hold, FFFFh
  // included.
  int ExpectedBx;  // -1: not checked
  int ExpectedCx;
};

class DosResult : public ::testing::TestWithParam<ResultCase> {};

// DS:DX names C:\RO.TXT, read-only and archive, with room behind it for 38h.
TEST_P(DosResult, IsInTheRegistersMsDosUses) {
  const ResultCase& c = GetParam();
  Options options;
  // The choice has to be in the options before the machine is built from them; an empty Oem leaves
  // the default, which the version case expects as FFh in BH.
  if (c.Oem) options.Dos.Oem = *c.Oem;
  Testbed machine(options);
  machine.WriteFile("C:\\RO.TXT", "x", AttrReadOnly | AttrArchive);
  // Every case gets the same DS:DX, whether or not its function reads it.
  RegisterFrame regs = CallDos(machine, c.Ax, TextInScratch(machine, 0, "C:\\RO.TXT"));
  EXPECT_EQ(regs.Flags & CarryFlag, 0);
  EXPECT_EQ(regs.AX, c.ExpectedAx);
  if (c.ExpectedBx >= 0) {
    EXPECT_EQ(regs.BX, c.ExpectedBx);
  }
  if (c.ExpectedCx >= 0) {
    EXPECT_EQ(regs.CX, c.ExpectedCx);
  }
  EXPECT_TRUE(machine.Unsupported().empty()) << machine.Unsupported().front();
}

// The two 0Ch cases expect AL cleared and AH kept, so 0C0Bh gives 0C00h. Version 5.0 reads as
// 0005h, with the major number in AL. 3001h asks for the version flags in BH instead of the OEM
// number, so BX is 0 although 5Eh was chosen. The attributes 21h are read-only (01h) plus archive
// (20h).
INSTANTIATE_TEST_SUITE_P(
    Functions, DosResult,
    ::testing::Values(ResultCase{"FlushNamingNoFunction", 0x0C00, {}, 0x0C00, -1, -1},
                      ResultCase{"FlushNamingStatusCheck", 0x0C0B, {}, 0x0C00, -1, -1},
                      ResultCase{"VersionWithDefaultOem", 0x3000, {}, 0x0005, 0xFF00, 0x0000},
                      ResultCase{"VersionWithChosenOem", 0x3000, 0x5E, 0x0005, 0x5E00, 0x0000},
                      ResultCase{"VersionFlags", 0x3001, 0x5E, 0x0005, 0x0000, 0x0000},
                      ResultCase{"CountryCode", 0x3800, {}, 0x0001, 0x0001, -1},
                      ResultCase{"Attributes", 0x4300, {}, 0x0021, -1, 0x0021}),
    [](const ::testing::TestParamInfo<ResultCase>& info) { return info.param.Name; });

// Two files match, so 4Eh takes one, the first 4Fh the other, and the second 4Fh must fail. 4Fh is
// given no name: it goes on from the search state that 4Eh left in the DTA.
TEST(DosResults, FindFirstAndNextGiveAxZero) {
  Testbed machine;
  machine.WriteFile("C:\\ONE.TXT", "1");
  machine.WriteFile("C:\\TWO.TXT", "2");
  RegisterFrame first = CallDos(machine, 0x4E00, TextInScratch(machine, 0, "C:\\*.TXT"));
  EXPECT_EQ(first.Flags & CarryFlag, 0);
  EXPECT_EQ(first.AX, 0);
  RegisterFrame next = CallDos(machine, 0x4F00);
  EXPECT_EQ(next.Flags & CarryFlag, 0);
  EXPECT_EQ(next.AX, 0);
  RegisterFrame none = CallDos(machine, 0x4F00);
  EXPECT_EQ(none.Flags & CarryFlag, CarryFlag);
  EXPECT_EQ(none.AX, ErrorNoMoreFiles);
}

// How each error is made, and what 59h then says about it.
struct ErrorCase {
  const char* Name;
  uint16_t Ax;
  const char* Path;  // at DS:DX; nullptr: DX as given
  // Counts only when Path is null; otherwise the offset of the path replaces it.
  uint16_t Dx;
  uint16_t Bx;
  uint16_t Es;
  uint16_t Error;
  uint8_t Class;
  uint8_t Action;
  uint8_t Locus;
};

class ExtendedError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ExtendedError, ClassifiesTheLastError) {
  const ErrorCase& c = GetParam();
  Testbed machine;
  machine.WriteFile("C:\\RO.TXT", "x", AttrReadOnly);
  RegisterFrame failing{};
  failing.AX = c.Ax;
  failing.BX = c.Bx;
  failing.ES = c.Es;
  failing.DX = c.Dx;
  if (c.Path != nullptr) {
    FarPtr path = TextInScratch(machine, 0, c.Path);
    failing.DS = path.Segment;
    failing.DX = path.Offset;
  }
  // The call must have failed before 59h is asked, or there would be no fresh error for it to
  // describe.
  ASSERT_EQ(machine.Interrupt(0x21, failing).End, Ending::Returned);
  ASSERT_EQ(failing.Flags & CarryFlag, CarryFlag);
  EXPECT_EQ(failing.AX, c.Error);

  // This has to be the next DOS call after the failing one, since another failure in between would
  // replace the recorded error.
  RegisterFrame error = CallDos(machine, 0x5900);
  EXPECT_EQ(error.AX, c.Error);
  EXPECT_EQ(error.BH, c.Class);
  EXPECT_EQ(error.BL, c.Action);
  EXPECT_EQ(error.CH, c.Locus);
}

// After the path come DX, BX and ES, then the expected error, class, action and locus. FFFFh
// paragraphs are more than memory can supply, and 1234h is not the segment of an allocated block.
// 4203h fails for its move method 3; although its handle is CON, it expects locus 2, as the calls
// that take a path do.
INSTANTIATE_TEST_SUITE_P(
    Errors, ExtendedError,
    ::testing::Values(ErrorCase{"FileNotFound", 0x3D00, "C:\\NONE.TXT", 0, 0, 0, 0x02, 8, 3, 2},
                      ErrorCase{"PathNotFound", 0x3D00, "C:\\NODIR\\X.TXT", 0, 0, 0, 0x03, 8, 3, 2},
                      ErrorCase{"AccessDeniedAtTheDisk", 0x3D01, "C:\\RO.TXT", 0, 0, 0, 0x05, 3, 3, 2},
                      ErrorCase{"InvalidHandle", 0x3E00, nullptr, 0, 99, 0, 0x06, 7, 4, 1},
                      ErrorCase{"NotEnoughMemory", 0x4800, nullptr, 0, 0xFFFF, 0, 0x08, 1, 4, 5},
                      ErrorCase{"InvalidMemoryBlock", 0x4900, nullptr, 0, 0, 0x1234, 0x09, 7, 4, 5},
                      ErrorCase{"InvalidFunctionOfADiskCall", 0x4203, nullptr, 0, 0 /* CON */, 0, 0x01, 7, 4, 2},
                      ErrorCase{"InvalidDrive", 0x4700, nullptr, 5, 0, 0, 0x0F, 8, 3, 2},
                      ErrorCase{"NoMoreFiles", 0x4E00, "C:\\*.XYZ", 0, 0, 0, 0x12, 8, 3, 2},
                      ErrorCase{"FileExists", 0x5B00, "C:\\RO.TXT", 0, 0, 0, 0x50, 12, 3, 2}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return info.param.Name; });

// 5D0Ah (from DOS 3.10 on) sets the state that 59h reads, and leaves alone,
// from the 11-word list at DS:DX; as every server call it makes the list's
// PSP the current one.
TEST(DosResults, ServerCall5D0AhSetsTheExtendedError) {
  for (const bool served : {false, true}) {
    SCOPED_TRACE(served ? "DOS 3.10" : "DOS 3.00");
    Testbed machine(WithDos(3, served ? 10 : 0));
    // The words stand for AX, BX, CX, DX, SI, DI, DS, ES, a reserved word, the computer ID and the
    // PSP. BX = 0807h thus becomes class 8 and action 7, and the high byte of CX = 04EEh becomes
    // locus 4.
    const uint16_t list[11] = {0x0005, 0x0807, 0x04EE, 0, 0, 0x1234, 0, 0x5678, 0, 0, 0x4321};
    const FarPtr at = machine.Scratch();
    // The length is passed explicitly because the list contains zero bytes, at which a plain C
    // string would end.
    machine.WriteBlock(at, std::string(reinterpret_cast<const char*>(list), sizeof list));
    CallDos(machine, 0x5D0A, at);
    // Under 3.00 the call must be recorded as unsupported, and there is then no state to read
    // back.
    if (!served) {
      EXPECT_FALSE(machine.Unsupported().empty());
      continue;
    }
    // The second read shows that 59h does not use up or change what it reports.
    for (int read = 0; read != 2; ++read) {
      const RegisterFrame error = CallDos(machine, 0x5900);
      EXPECT_EQ(error.AX, 5);
      EXPECT_EQ(error.BH, 8);
      EXPECT_EQ(error.BL, 7);
      EXPECT_EQ(error.CH, 4);
      EXPECT_EQ(error.ES, 0x5678);
      EXPECT_EQ(error.DI, 0x1234);
    }
    EXPECT_EQ(machine.CurrentPsp(), 0x4321);
    EXPECT_TRUE(machine.Unsupported().empty()) << machine.Unsupported().front();
  }
}

TEST(ConsoleOutput, FollowsHandle1WhereverItIsRedirected) {
  Testbed machine;
  RegisterFrame create = CallDos(machine, 0x3C00, TextInScratch(machine, 0, "C:\\OUT.TXT"));
  ASSERT_EQ(create.Flags & CarryFlag, 0);
  uint16_t file = create.AX;
  ASSERT_EQ(CallDos(machine, 0x4600, FarPtr{0, 0}, file, 1).Flags & CarryFlag, 0);  // handle 1 := the file

  RegisterFrame put{};
  put.AX = 0x0200;
  put.DX = 'A';
  machine.Interrupt(0x21, put);
  // With DL = FFh function 06h would ask for input; any other value is a character to write.
  RegisterFrame direct{};
  direct.AX = 0x0600;
  direct.DX = 'B';
  machine.Interrupt(0x21, direct);
  CallDos(machine, 0x0900, TextInScratch(machine, 0x40, "CD$"));
  // The key is queued first because function 01h waits until it has one.
  machine.TypeKey(0x12, 'e');
  EXPECT_EQ(CallDos(machine, 0x0100).AL, 'e');  // its echo goes the same way

  // Handle 1 and the original handle share one open file, so both are closed before its contents
  // are compared.
  CallDos(machine, 0x3E00, FarPtr{0, 0}, 1);
  CallDos(machine, 0x3E00, FarPtr{0, 0}, file);
  EXPECT_EQ(machine.ReadFile("C:\\OUT.TXT"), "ABCDe");
  EXPECT_EQ(machine.ScreenText(), "");
}

TEST(ConsoleOutput, ReachesTheScreenThroughTheStandardHandle) {
  Testbed machine;
  RegisterFrame put{};
  put.AX = 0x0200;
  put.DX = 'A';
  machine.Interrupt(0x21, put);
  CallDos(machine, 0x0900, TextInScratch(machine, 0, "BC$"));
  EXPECT_EQ(machine.ScreenText(), "ABC");
}

// A file grown through a handle keeps its old size in the directory until
// it is committed or closed; FCB function 23h and find first read it there.
TEST(FcbFileSize, ComesFromTheDirectoryEntry) {
  Testbed machine;
  RegisterFrame create = CallDos(machine, 0x3C00, TextInScratch(machine, 0, "C:\\GROW.DAT"));
  ASSERT_EQ(create.Flags & CarryFlag, 0);
  uint16_t handle = create.AX;
  // The scratch areas must not overlap: names lie at 0 and 40h, the 300 data bytes run from 100h
  // to 22Bh, and the FCB and the DTA follow at 400h and 500h.
  FarPtr data = FarAdvance(machine.Scratch(), 0x100);
  machine.WriteBlock(data, std::string(300, 'g'));
  FarPtr fcb = FarAdvance(machine.Scratch(), 0x400);
  FarPtr dta = FarAdvance(machine.Scratch(), 0x500);
  CallDos(machine, 0x1A00, dta);
  auto recordsInDirectory = [&] {
    // The FCB is rebuilt for each query, as 23h writes its answer into it. The explicit length 12
    // keeps the leading zero, which selects the default drive, and the zeros behind the name leave
    // the record size at its default of 128.
    machine.WriteBlock(fcb, std::string("\0GROW    DAT", 12) + std::string(0x30, '\0'));
    EXPECT_EQ(CallDos(machine, 0x2300, fcb).AL, 0x00);
    return machine.ReadDword(FarAdvance(fcb, 0x21)) & 0xFFFFFF;
  };
  auto sizeFound = [&] {
    EXPECT_EQ(CallDos(machine, 0x4E00, TextInScratch(machine, 0x40, "C:\\GROW.DAT")).Flags & CarryFlag, 0);
    // Find first puts the file size at offset 1Ah of the DTA set above.
    return machine.ReadDword(FarAdvance(dta, 0x1A));
  };

  RegisterFrame write{};
  write.AX = 0x4000;
  write.BX = handle;
  write.CX = 300;
  write.DS = data.Segment;
  write.DX = data.Offset;
  machine.Interrupt(0x21, write);
  ASSERT_EQ(write.AX, 300);
  EXPECT_EQ(recordsInDirectory(), 0u);
  EXPECT_EQ(sizeFound(), 0u);

  CallDos(machine, 0x6800, FarPtr{0, 0}, handle);  // commit
  EXPECT_EQ(recordsInDirectory(), 3u);          // 300 bytes in 128-byte records

  // AX is loaded again because it now holds the count written: 300 is 012Ch, which would call
  // function 01h. BX, DS and DX still serve from the first write.
  write.AX = 0x4000;
  write.CX = 100;
  machine.Interrupt(0x21, write);
  // The file now has 400 bytes, which would make 4 records, but the directory still says 300 until
  // the close.
  EXPECT_EQ(recordsInDirectory(), 3u);
  CallDos(machine, 0x3E00, FarPtr{0, 0}, handle);
  EXPECT_EQ(recordsInDirectory(), 4u);
  EXPECT_EQ(sizeFound(), 400u);
}

// IOCTL input status of the console: ready only while a key waits.
TEST(ConsoleInputStatus, IsReadyOnlyWhileAKeyWaits) {
  Testbed machine;
  RegisterFrame regs{};
  regs.AX = 0x4406;
  regs.BX = 0;  // standard input: the console
  machine.Interrupt(0x21, regs);
  EXPECT_EQ(regs.AL, 0x00);
  machine.TypeKey(0x1E, 'a');
  // The status call answers at once instead of waiting, so the machine gets to run between the
  // typing and the question.
  machine.Idle(1);
  // The first answer left 00h in AL, so without this the call would be 4400h, a different
  // subfunction.
  regs.AX = 0x4406;
  machine.Interrupt(0x21, regs);
  EXPECT_EQ(regs.AL, 0xFF);
  EXPECT_TRUE(machine.Unsupported().empty()) << machine.Unsupported().front();
}

}  // namespace
}  // namespace testbed
