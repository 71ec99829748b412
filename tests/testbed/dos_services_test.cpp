// DOS services as programs use them: running a child, memory blocks, file
// attributes and a full disk, FCBs, Ctrl-C.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "resident_helpers.h"
#include "testbed/testbed.h"

namespace testbed {
namespace {

// Calls the testbed's DOS through INT 21h and checks what comes back in registers, memory, files
// and screen text. Each test builds its own Testbed, so files, blocks and hooks do not carry over
// to the next one. The helpers read a child program from the host, lay out names and parameter
// blocks at fixed offsets in scratch memory and issue the call; tests reuse those offsets, so a
// text there lasts until the next is written. The Ctrl-C tests queue keys, hook INT 23h and count
// its runs.
std::string HostFile(const char* path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The largest free block, with the refusal of the request for all memory
// checked too.
uint16_t LargestFreeBlockRefused(Testbed& machine) {
  const RegisterFrame regs = AskForAllMemory(machine);
  EXPECT_EQ(regs.AX, 0x0008);
  return regs.BX;
}

// Runs a program through EXEC with an empty command line. The name starts at scratch offset 0 and
// the parameter block at 0x80, so a name that reaches 0x80 would be overwritten by the block.
RegisterFrame Execute(Testbed& machine, const std::string& program) {
  FarPtr path = TextInScratch(machine, 0x000, program);
  FarPtr block = FarAdvance(machine.Scratch(), 0x80);
  FarPtr tail = FarAdvance(machine.Scratch(), 0x100);
  FarPtr fcb = FarAdvance(machine.Scratch(), 0x120);
  // An empty command tail: length byte 0, then a carriage return. The explicit size 2 is needed,
  // since the string would otherwise end at its leading zero byte.
  machine.WriteBlock(tail, std::string("\x00\r", 2));
  // A blank FCB of 16 bytes: drive 0 for the default, eleven spaces for the name, four zero bytes.
  machine.WriteBlock(fcb, std::string(1, '\0') + std::string(11, ' ') + std::string(4, '\0'));
  // Environment segment 0 gives the child a copy of its parent's environment.
  machine.WriteWord(block, 0);
  machine.WriteWord(FarAdvance(block, 2), tail.Offset);
  machine.WriteWord(FarAdvance(block, 4), tail.Segment);
  // Both FCB pointers name the same blank FCB, offset first: words 6 and 8, then 10 and 12.
  for (uint16_t at : {6, 10}) {
    machine.WriteWord(FarAdvance(block, at), fcb.Offset);
    machine.WriteWord(FarAdvance(block, static_cast<uint16_t>(at + 2)), fcb.Segment);
  }
  RegisterFrame regs = DosRegs(0x4B00, path, block.Offset);
  // EXEC expects its parameter block at ES:BX, apart from the name at DS:DX.
  regs.ES = block.Segment;
  return CallDos(machine, regs);
}

TEST(DosServices, ExecRunsAChildAndReturnsToItsParent) {
  Testbed machine;
  machine.WriteFile("C:\\FILETEST.COM", HostFile(FILE_SERVICES_COM));
  // Measured before EXEC, so that the same figure afterwards shows that the child left nothing
  // allocated.
  uint16_t largest = LargestFreeBlockRefused(machine);

  RegisterFrame exec = Execute(machine, "C:\\FILETEST.COM");
  EXPECT_EQ(exec.Flags & CarryFlag, 0);
  // Text the child itself prints: it proves that the program ran, where a clear carry alone would
  // tell only that EXEC succeeded.
  EXPECT_NE(machine.ScreenText().find("open missing cf=1 ax=0002"), std::string::npos);
  EXPECT_EQ(CallDos(machine, 0x4D00).AX, 0x0000);  // normal end, code 0
  // The parent must be the current process again, or its later calls would work with the child's
  // PSP and handles.
  EXPECT_EQ(machine.CurrentPsp(), machine.ForegroundPsp());
  EXPECT_EQ(machine.InDos(), 0);
  EXPECT_EQ(LargestFreeBlockRefused(machine), largest);  // the child's memory is free again

  RegisterFrame missing = Execute(machine, "C:\\NONE.COM");
  EXPECT_EQ(missing.Flags & CarryFlag, CarryFlag);
  EXPECT_EQ(missing.AX, 0x0002);
}

TEST(DosServices, ExecOfATsrKeepsItsMemoryAndReportsTheResidentEnd) {
  Testbed machine;
  machine.WriteFile("C:\\GUESTTSR.COM", HostFile(GUEST_TSR_COM));
  uint16_t largest = LargestFreeBlockRefused(machine);
  RegisterFrame exec = Execute(machine, "C:\\GUESTTSR.COM");
  EXPECT_EQ(exec.Flags & CarryFlag, 0);
  // AH = 3 is the resident end, AL = 0 the exit code.
  EXPECT_EQ(CallDos(machine, 0x4D00).AX, 0x0300);
  EXPECT_LT(LargestFreeBlockRefused(machine), largest);
  EXPECT_EQ(CallDos(machine, 0xE700).AX, 0x4B4F);  // the resident hook answers
}

TEST(DosServices, MemoryBlocksAreAllocatedResizedAndFreed) {
  Testbed machine;
  RegisterFrame alloc{};
  alloc.AX = 0x4800;
  // Sizes are in paragraphs of 16 bytes: 0x100 asks for 4096 bytes.
  alloc.BX = 0x100;
  machine.Interrupt(0x21, alloc);
  ASSERT_EQ(alloc.Flags & CarryFlag, 0);
  uint16_t block = alloc.AX;
  // The block's header lies in the paragraph before it, and the word at offset 1 there is the
  // owner's PSP.
  EXPECT_EQ(machine.ReadWord(MakeFarPtr(static_cast<uint16_t>(block - 1), 1)), machine.ForegroundPsp());

  RegisterFrame second{};
  second.AX = 0x4800;
  second.BX = 0x10;
  machine.Interrupt(0x21, second);
  RegisterFrame grow{};
  grow.AX = 0x4A00;
  grow.ES = block;
  grow.BX = 0x200;
  machine.Interrupt(0x21, grow);  // the block after it is taken
  EXPECT_EQ(grow.Flags & CarryFlag, CarryFlag);
  EXPECT_EQ(grow.AX, 0x0008);
  // A refused resize returns the largest possible size in BX. With the neighbour taken that is the
  // present 0x100.
  EXPECT_EQ(grow.BX, 0x100);

  RegisterFrame shrink{};
  shrink.AX = 0x4A00;
  shrink.ES = block;
  shrink.BX = 0x80;
  machine.Interrupt(0x21, shrink);
  EXPECT_EQ(shrink.Flags & CarryFlag, 0);

  RegisterFrame free{};
  free.AX = 0x4900;
  free.ES = block;
  machine.Interrupt(0x21, free);
  EXPECT_EQ(free.Flags & CarryFlag, 0);
  RegisterFrame bad{};
  bad.AX = 0x4900;
  // One paragraph into the block there is no header in front of the address, hence error 9,
  // invalid block.
  bad.ES = static_cast<uint16_t>(block + 1);
  machine.Interrupt(0x21, bad);
  EXPECT_EQ(bad.Flags & CarryFlag, CarryFlag);
  EXPECT_EQ(bad.AX, 0x0009);
}

TEST(DosServices, ReadOnlyFilesRefuseWritingAndAFullDiskTakesNothing) {
  Testbed machine;
  machine.WriteFile("C:\\LOCKED.TXT", "old", AttrReadOnly);
  FarPtr locked = TextInScratch(machine, 0, "C:\\LOCKED.TXT");
  RegisterFrame write = CallDos(machine, 0x3D01, locked);
  EXPECT_EQ(write.Flags & CarryFlag, CarryFlag);
  EXPECT_EQ(write.AX, 0x0005);
  // Create would cut an existing file to nothing, so it must be refused as well; the contents are
  // compared below.
  RegisterFrame create = CallDos(machine, 0x3C00, locked);
  EXPECT_EQ(create.AX, 0x0005);
  RegisterFrame remove = CallDos(machine, 0x4100, locked);
  EXPECT_EQ(remove.AX, 0x0005);
  RegisterFrame read = CallDos(machine, 0x3D00, locked);
  EXPECT_EQ(read.Flags & CarryFlag, 0);
  RegisterFrame attributes = CallDos(machine, 0x4300, locked);
  EXPECT_EQ(attributes.CX, AttrReadOnly);
  EXPECT_EQ(machine.ReadFile("LOCKED.TXT"), "old");

  machine.SetDiskFull(true);
  RegisterFrame full = CallDos(machine, 0x3C00, TextInScratch(machine, 0, "C:\\NEW.TXT"));
  // An empty file needs no data space, so creating it succeeds even now.
  ASSERT_EQ(full.Flags & CarryFlag, 0);
  FarPtr data = TextInScratch(machine, 0x40, "data");
  RegisterFrame put{};
  put.AX = 0x4000;
  put.BX = full.AX;
  put.CX = 4;
  put.DS = data.Segment;
  put.DX = data.Offset;
  machine.Interrupt(0x21, put);
  // DOS reports a full disk as a short write with carry clear: AX = 0 against the 4 bytes asked
  // for is the sign.
  EXPECT_EQ(put.Flags & CarryFlag, 0);
  EXPECT_EQ(put.AX, 0);
  RegisterFrame space{};
  // DL stays 0, the default drive; BX returns its free clusters.
  space.AX = 0x3600;
  machine.Interrupt(0x21, space);
  EXPECT_EQ(space.BX, 0);
  EXPECT_EQ(machine.ReadFile("NEW.TXT"), "");
}

TEST(DosServices, FcbsCreateWriteReadRenameFindAndDelete) {
  Testbed machine;
  FarPtr fcb = FarAdvance(machine.Scratch(), 0x100);
  FarPtr dta = FarAdvance(machine.Scratch(), 0x200);
  RegisterFrame parse{};
  // Bit 0 of AL skips leading separators, which the blank before the name needs.
  parse.AX = 0x2901;
  FarPtr name = TextInScratch(machine, 0, " records.dat");
  parse.DS = name.Segment;
  parse.SI = name.Offset;
  parse.ES = fcb.Segment;
  parse.DI = fcb.Offset;
  machine.Interrupt(0x21, parse);
  EXPECT_EQ(parse.AL, 0);
  EXPECT_EQ(machine.ReadBlock(FarAdvance(fcb, 1), 11), "RECORDS DAT");

  // 128 bytes is the default FCB record size, so the two writes below make a file of 256.
  machine.WriteBlock(dta, std::string(128, 'r'));
  CallDos(machine, 0x1A00, dta);
  EXPECT_EQ(CallDos(machine, 0x1600, fcb).AL, 0x00);
  EXPECT_EQ(CallDos(machine, 0x1500, fcb).AL, 0x00);
  EXPECT_EQ(CallDos(machine, 0x1500, fcb).AL, 0x00);
  EXPECT_EQ(CallDos(machine, 0x1000, fcb).AL, 0x00);
  EXPECT_EQ(machine.ReadFile("RECORDS.DAT"), std::string(256, 'r'));

  EXPECT_EQ(CallDos(machine, 0x0F00, fcb).AL, 0x00);
  EXPECT_EQ(machine.ReadDword(FarAdvance(fcb, 0x10)), 256u);
  // Overwritten so that the 'r's expected below can come only from the file.
  machine.WriteBlock(dta, std::string(128, '-'));
  // Random record 1 covers bytes 128 to 255. Record 2, tried next, would start at 256, the file's
  // size.
  machine.WriteDword(FarAdvance(fcb, 0x21), 1);
  EXPECT_EQ(CallDos(machine, 0x2100, fcb).AL, 0x00);
  EXPECT_EQ(machine.ReadBlock(dta, 128), std::string(128, 'r'));
  machine.WriteDword(FarAdvance(fcb, 0x21), 2);
  EXPECT_EQ(CallDos(machine, 0x2100, fcb).AL, 0x01);  // past the end
  EXPECT_EQ(CallDos(machine, 0x1000, fcb).AL, 0x00);

  machine.WriteBlock(FarAdvance(fcb, 0x11), "LOG?????TXT");
  EXPECT_EQ(CallDos(machine, 0x1700, fcb).AL, 0x00);
  EXPECT_TRUE(machine.ReadFile("LOGORDS.TXT").has_value());

  machine.WriteBlock(FarAdvance(fcb, 1), "????????TXT");
  EXPECT_EQ(CallDos(machine, 0x1100, fcb).AL, 0x00);
  // The search puts a drive byte before the name in the DTA, hence offset 1.
  EXPECT_EQ(machine.ReadBlock(FarAdvance(dta, 1), 11), "LOGORDS TXT");
  EXPECT_EQ(CallDos(machine, 0x1200, fcb).AL, 0xFF);
  EXPECT_EQ(CallDos(machine, 0x1300, fcb).AL, 0x00);
  EXPECT_FALSE(machine.ReadFile("LOGORDS.TXT").has_value());
  EXPECT_TRUE(machine.Unsupported().empty()) << machine.Unsupported().front();
}

TEST(DosServices, ControlCEndsTheProgramUnlessItsHandlerReturns) {
  Testbed machine;
  machine.TypeKey(0x2E, 0x03);
  RunResult ended = [&] {
    RegisterFrame read{};
    read.AX = 0x0100;
    return machine.Interrupt(0x21, read);
  }();
  // No INT 23h hook is set yet, so the default handling ends the program.
  EXPECT_EQ(ended.End, Ending::Exited);
  EXPECT_EQ(ended.Type, EndType::ControlC);
  EXPECT_EQ(machine.InDos(), 0);

  int breaks = 0;
  machine.HookInterrupt(0x23, [&](Registers&) {
    ++breaks;
    return HookAction::Return;
  });
  // The handler's return restarts the call, which then finds the 'a' behind the ^C.
  machine.TypeKey(0x2E, 0x03);
  machine.TypeKey(0x1E, 'a');
  RegisterFrame again{};
  again.AX = 0x0100;
  ASSERT_EQ(machine.Interrupt(0x21, again).End, Ending::Returned);
  EXPECT_EQ(breaks, 1);
  EXPECT_EQ(again.AL, 'a');
}

// The BIOS empties the buffer, stores 0000h and issues INT 1Bh, whose DOS
// handler makes the console's next key a ^C.
void PressCtrlBreak(Testbed& machine) {
  machine.PressKey(ScanCtrl);
  machine.TypeKey(0x46, 0);  // Scroll Lock with Ctrl: Break
  machine.ReleaseKey(ScanCtrl);
}

TEST(DosServices, CtrlBreakDuringAConsoleReadIssuesInt23ThenReadsAgain) {
  Testbed machine;
  int breaks = 0;
  machine.HookInterrupt(0x23, [&](Registers&) {
    ++breaks;
    return HookAction::Return;
  });
  RegisterFrame read = DosRegs(0x0100);
  // No key is waiting, so the read is still inside DOS when the limit stops it.
  ASSERT_EQ(machine.Interrupt(0x21, read, 100000).End, Ending::LimitReached);
  PressCtrlBreak(machine);
  // Reaching the limit again shows that the read went back to waiting after INT 23h.
  ASSERT_EQ(machine.Continue(100000).End, Ending::LimitReached);
  EXPECT_EQ(breaks, 1);
  machine.TypeKey(0x1E, 'a');
  RunResult done = machine.Continue();
  ASSERT_EQ(done.End, Ending::Returned);
  EXPECT_EQ(done.Regs.AL, 'a');
  EXPECT_EQ(machine.ScreenText(), "^C\r\na");
}

// A Ctrl-C waiting at the head of the keyboard buffer: the console functions
// but 06h and 07h take it, and with BREAK ON so do the other functions DOS
// serves on its disk stack; INT 23h runs with InDOS down, then the call.
struct BreakCase {
  const char* Name;
  uint16_t Ax;
  bool BreakOn;
  uint8_t Major;
  // Whether INT 23h runs once and uses up the break; if not, it must still be the next key.
  bool Taken;
  bool CtrlBreak = false;  // Ctrl-Break pressed instead of ^C typed
};

class ControlCCheck : public ::testing::TestWithParam<BreakCase> {};

TEST_P(ControlCCheck, TakesAWaitingControlCOnlyWhereDosLooksForIt) {
  const BreakCase& c = GetParam();
  Options options;
  options.Dos.Major = c.Major;
  Testbed machine(options);
  int breaks = 0;
  // A value other than the expected 0, so a handler that never ran cannot pass for one that saw
  // InDOS clear.
  uint8_t inDosInHandler = 0xFF;
  machine.HookInterrupt(0x23, [&](Registers&) {
    ++breaks;
    inDosInHandler = machine.InDos();
    return HookAction::Return;
  });
  // BREAK is set before any key is queued, so this call cannot meet the ^C itself.
  RegisterFrame setBreak = DosRegs(0x3301);
  setBreak.DL = c.BreakOn ? 1 : 0;
  CallDos(machine, setBreak);
  const FarPtr text = FarAdvance(machine.Scratch(), 0x41);  // DL = 'A' too
  machine.WriteBlock(text, "A$");
  if (c.CtrlBreak) {
    PressCtrlBreak(machine);
  } else {
    machine.TypeKey(0x2E, 0x03);
  }
  // Typed after the break, because Ctrl-Break empties the buffer and would take this key too.
  machine.TypeKey(0x1E, 'a');
  machine.Idle(1);

  RegisterFrame call = DosRegs(c.Ax, text);
  ASSERT_EQ(machine.Interrupt(0x21, call).End, Ending::Returned);
  EXPECT_EQ(breaks, c.Taken ? 1 : 0);
  if (c.Taken) {
    EXPECT_EQ(inDosInHandler, 0);
  }
  EXPECT_EQ(machine.InDos(), 0);
  const RegisterFrame next = CallDos(machine, 0x06FF, MakeFarPtr(0, 0x00FF));  // the next key, unchecked
  // Function 06h with DL = FFh hands over a ^C as data. GetTime with BREAK off thus leaves 03h
  // here, with BREAK on 'a'.
  EXPECT_EQ(next.AL, c.Taken ? 'a' : 0x03);
  EXPECT_TRUE(machine.Unsupported().empty()) << machine.Unsupported().front();
}

// Neighbouring rows differ in one condition: BREAK turns GetTime from untaken to taken but leaves
// 06h alone, and 51h ignores the key under either major version. The last three repeat earlier
// calls with Ctrl-Break.
INSTANTIATE_TEST_SUITE_P(
    Calls, ControlCCheck,
    ::testing::Values(BreakCase{"WriteCharacter", 0x0200, false, 5, true},
                      BreakCase{"WriteString", 0x0900, false, 5, true},
                      BreakCase{"InputStatus", 0x0B00, false, 5, true},
                      BreakCase{"PrinterOutput", 0x0500, false, 5, true},
                      BreakCase{"DirectConsoleOutput", 0x0600, false, 5, false},
                      BreakCase{"DirectConsoleOutputBreakOn", 0x0600, true, 5, false},
                      BreakCase{"GetTime", 0x2C00, false, 5, false},
                      BreakCase{"GetTimeBreakOn", 0x2C00, true, 5, true},
                      BreakCase{"GetTimeBreakOnDos2", 0x2C00, true, 2, true},
                      BreakCase{"GetPspBreakOn", 0x5100, true, 5, false},
                      BreakCase{"GetPspBreakOnDos2", 0x5100, true, 2, false},
                      BreakCase{"BreakStateBreakOn", 0x3300, true, 5, false},
                      BreakCase{"ExtendedErrorBreakOn", 0x5900, true, 5, false},
                      BreakCase{"CtrlBreakInputStatus", 0x0B00, false, 5, true, true},
                      BreakCase{"CtrlBreakDirectConsoleOutput", 0x0600, false, 5, false, true},
                      BreakCase{"CtrlBreakGetTimeBreakOn", 0x2C00, true, 5, true, true}),
    [](const ::testing::TestParamInfo<BreakCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace testbed
