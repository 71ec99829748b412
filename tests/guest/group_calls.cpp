// Guest program GROUPS.COM: DOS calls of every group the logger describes
// beyond the console and the handle files, in an order whose log lines can
// be written down in advance: drives and the disk transfer area; FCB files
// with normal and extended FCBs (open, create, sequential, random and block
// reads and writes, searches that find and that do not, the . and .. entries
// of a directory, rename, delete, file size, name parsing); IOCTL; memory blocks; the PSP and the return code;
// and the system settings (vectors, date, time, verify and break flags,
// version, country, extended error, code page, allocation strategy). Calls
// meant to fail are among them. Every call is sent with the carry flag
// clear, so that a function that leaves the flag alone does not read as
// failed. After each group it idles outside DOS for a few timer ticks, so
// that a logger's buffer is written out before it fills up. At its end it
// prints the values that depend on where it was loaded, on the memory and on
// the clock (group_calls.h), and exits with 0.
#include "group_calls.h"
#include "guest_output.h"
#include "idle.h"
#include "platform/cpu.h"
#include "platform/exit_chain.h"
#include "platform/far_memory.h"
#include "platform/int_call.h"

using namespace group_calls;

namespace {

// FCB fields
constexpr uint16_t FcbName = 0x01;
constexpr uint16_t FcbBlock = 0x0C;
constexpr uint16_t FcbRecordSize = 0x0E;
constexpr uint16_t FcbNewName = 0x11;  // of a rename FCB
constexpr uint16_t FcbRecord = 0x20;
constexpr uint16_t FcbRandom = 0x21;
constexpr uint16_t ExtendedHeader = 7;

constinit uint16_t Psp = 0;

// The registers sent beside AX; DS and ES are our own segment unless given.
constexpr int32_t OwnSegmentRegister = -1;
struct In {
  uint16_t BX = 0, CX = 0, DX = 0, SI = 0, DI = 0;
  int32_t DS = OwnSegmentRegister, ES = OwnSegmentRegister;
};

RegisterFrame Call(uint16_t ax, const In& in = {}) {
  RegisterFrame regs{};
  regs.AX = ax;
  regs.BX = in.BX;
  regs.CX = in.CX;
  regs.DX = in.DX;
  regs.SI = in.SI;
  regs.DI = in.DI;
  regs.DS = in.DS != OwnSegmentRegister ? static_cast<uint16_t>(in.DS) : Psp;
  regs.ES = in.ES != OwnSegmentRegister ? static_cast<uint16_t>(in.ES) : Psp;
  regs.Flags = 0;
  DosCall(regs);
  return regs;
}

FarPtr Own(uint16_t offset) { return MakeFarPtr(Psp, offset); }

void Fill(uint16_t at, uint8_t value, uint16_t count) {
  for (uint16_t i = 0; i != count; ++i) PokeByte(Own(static_cast<uint16_t>(at + i)), value);
}

void PutText(uint16_t at, const char* text) {
  do PokeByte(Own(at++), static_cast<uint8_t>(*text));
  while (*text++ != '\0');
}

// An FCB's 11-character name field ("NAME    EXT") at `at`.
void PutName(uint16_t at, const char (&name)[12]) {
  for (uint16_t i = 0; i != 11; ++i) PokeByte(Own(static_cast<uint16_t>(at + i)), static_cast<uint8_t>(name[i]));
}

// A zeroed FCB on the default drive, normal or extended (attribute 0).
void NewFcb(uint16_t at, const char (&name)[12], bool extended = false) {
  Fill(at, 0, 0x40);
  if (extended) {
    PokeByte(Own(at), 0xFF);
    at = static_cast<uint16_t>(at + ExtendedHeader);
  }
  PutName(static_cast<uint16_t>(at + FcbName), name);
}

void SetRandom(uint16_t fcb, uint16_t record) {
  PokeWord(Own(static_cast<uint16_t>(fcb + FcbRandom)), record);
  PokeWord(Own(static_cast<uint16_t>(fcb + FcbRandom + 2)), 0);
}

void SetRecordSize(uint16_t fcb, uint16_t size) { PokeWord(Own(static_cast<uint16_t>(fcb + FcbRecordSize)), size); }

// A few timer ticks outside DOS, for a logger's buffer to be written out.
void Idle() { IdleTicks(3); }

struct Reported {
  const char* Name;
  uint16_t Value;
};

constinit Reported Values[12] = {};
constinit uint8_t ValueCount = 0;

void Note(const char* name, uint16_t value) {
  if (ValueCount != sizeof Values / sizeof Values[0]) Values[ValueCount++] = Reported{name, value};
}

void DrivesAndDta() {
  Call(0x1A00, {.DX = DtaAt});
  Call(0x2F00);
  Call(0x0D00);
  Call(0x0E00, {.DX = 2});
  Call(0x1900);
  Call(0x1B00);
  Call(0x1C00, {.DX = 3});
  Call(0x1C00, {.DX = 0});
  const RegisterFrame dpb = Call(0x1F00);
  Note("DPB1F", dpb.DS);
  Note("DPB1FOFF", dpb.BX);
  const RegisterFrame dpb32 = Call(0x3200, {.DX = 0});
  Note("DPB32", dpb32.DS);
  Note("DPB32OFF", dpb32.BX);
  Call(0x3600, {.DX = 0});
  Call(0x3600, {.DX = 3});
  Call(0x3600, {.DX = 9});  // no drive I:
  Idle();
}

void FcbFiles() {
  // FCBONE.DAT: parsed into the FCB, created, written, read back
  PutText(TextAt, "  c:fcbone.dat");
  Fill(FcbAt, 0, 0x40);
  Call(0x2901, {.SI = TextAt, .DI = FcbAt});
  Call(0x0F00, {.DX = FcbAt});  // not there yet
  Call(0x1600, {.DX = FcbAt});
  for (uint16_t i = 0; i != 256; ++i) PokeByte(Own(static_cast<uint16_t>(DtaAt + i)), static_cast<uint8_t>(i));
  for (int i = 0; i != 3; ++i) Call(0x1500, {.DX = FcbAt});
  Call(0x1000, {.DX = FcbAt});
  Call(0x0F00, {.DX = FcbAt});
  Call(0x2300, {.DX = FcbAt});
  PokeByte(Own(FcbAt + FcbRecord), 0);  // opening leaves the current record to the program
  Call(0x1400, {.DX = FcbAt});
  Call(0x2400, {.DX = FcbAt});
  SetRandom(FcbAt, 2);
  Call(0x2100, {.DX = FcbAt});
  SetRandom(FcbAt, 5);
  Call(0x2200, {.DX = FcbAt});  // past the end: the file grows to 6 records
  SetRandom(FcbAt, 0);
  Call(0x2700, {.CX = 4, .DX = FcbAt});
  SetRandom(FcbAt, 5);
  Call(0x2700, {.CX = 3, .DX = FcbAt});  // one record, then the end
  SetRandom(FcbAt, 6);
  Call(0x2800, {.CX = 2, .DX = FcbAt});  // 8 records of 128 bytes now
  SetRecordSize(FcbAt, 100);             // 1024 bytes: record 10 holds 24 of 100
  SetRandom(FcbAt, 10);
  Call(0x2100, {.DX = FcbAt});
  SetRandom(FcbAt, 9);
  Call(0x2700, {.CX = 2, .DX = FcbAt});
  SetRecordSize(FcbAt, 128);
  PokeWord(Own(FcbAt + FcbBlock), 0);
  PokeByte(Own(FcbAt + FcbRecord), 8);
  Call(0x1400, {.DX = FcbAt});  // at the end
  Call(0x1000, {.DX = FcbAt});
  Idle();

  // FCBTWO.DAT through an extended FCB, whose fields lie 7 bytes further on
  constexpr uint16_t ExtNormal = ExtFcbAt + ExtendedHeader;
  NewFcb(ExtFcbAt, "FCBTWO  DAT", true);
  Call(0x1600, {.DX = ExtFcbAt});
  Call(0x1500, {.DX = ExtFcbAt});
  Call(0x1500, {.DX = ExtFcbAt});
  PokeByte(Own(ExtNormal + FcbRecord), 0);
  Call(0x1400, {.DX = ExtFcbAt});
  Call(0x2400, {.DX = ExtFcbAt});
  SetRandom(ExtNormal, 1);
  Call(0x2100, {.DX = ExtFcbAt});
  SetRandom(ExtNormal, 2);
  Call(0x2200, {.DX = ExtFcbAt});
  SetRandom(ExtNormal, 0);
  Call(0x2700, {.CX = 3, .DX = ExtFcbAt});
  SetRandom(ExtNormal, 3);
  Call(0x2800, {.CX = 1, .DX = ExtFcbAt});
  Call(0x1000, {.DX = ExtFcbAt});
  Call(0x2300, {.DX = ExtFcbAt});  // its directory entry holds the size once it is closed
  Idle();

  // a missing file, through both kinds of FCB
  NewFcb(ExtFcbAt, "NOFILE  DAT", true);
  Call(0x0F00, {.DX = ExtFcbAt});
  NewFcb(SearchFcbAt, "NOFILE  DAT");
  SetRecordSize(SearchFcbAt, 128);
  Call(0x2300, {.DX = SearchFcbAt});

  // searches: both files, then no more; the same through an extended FCB
  NewFcb(SearchFcbAt, "FCB?????DAT");
  Call(0x1100, {.DX = SearchFcbAt});
  Call(0x1200, {.DX = SearchFcbAt});
  Call(0x1200, {.DX = SearchFcbAt});
  NewFcb(ExtFcbAt, "????????DAT", true);
  Call(0x1100, {.DX = ExtFcbAt});
  NewFcb(SearchFcbAt, "NOFILE??DAT");
  Call(0x1100, {.DX = SearchFcbAt});
  Call(0x2F00);

  // the entries . and .. of a directory, found through an extended FCB
  PutText(TextAt, "SUB");
  Call(0x3900, {.DX = TextAt});
  Call(0x3B00, {.DX = TextAt});
  NewFcb(ExtFcbAt, "???????????", true);
  PokeByte(Own(ExtFcbAt + 6), 0x10);  // directories too
  Call(0x1100, {.DX = ExtFcbAt});
  Call(0x1200, {.DX = ExtFcbAt});
  Call(0x1200, {.DX = ExtFcbAt});
  PutText(TextAt, "..");
  Call(0x3B00, {.DX = TextAt});
  PutText(TextAt, "SUB");
  Call(0x3A00, {.DX = TextAt});
  Idle();

  // rename with a normal and with an extended FCB, then delete
  NewFcb(RenameFcbAt, "FCBTWO  DAT");
  PutName(RenameFcbAt + FcbNewName, "FCBNEW  DAT");
  Call(0x1700, {.DX = RenameFcbAt});
  NewFcb(ExtFcbAt, "FCBNEW  DAT", true);
  PutName(ExtFcbAt + ExtendedHeader + FcbNewName, "FCBTHREEDAT");
  Call(0x1700, {.DX = ExtFcbAt});
  NewFcb(SearchFcbAt, "FCBTHREEDAT");
  Call(0x1300, {.DX = SearchFcbAt});
  Call(0x1300, {.DX = SearchFcbAt});  // gone
  NewFcb(SearchFcbAt, "FCB?????DAT");
  Call(0x1300, {.DX = SearchFcbAt});
  Idle();
}

void Ioctl() {
  PutText(TextAt, "IOCTL.DAT");
  const uint16_t handle = Call(0x3C00, {.CX = 0, .DX = TextAt}).AX;
  Call(0x4400, {.BX = handle});
  const RegisterFrame console = Call(0x4400, {.BX = 0});
  Call(0x4401, {.BX = 0, .DX = static_cast<uint16_t>(console.DX & 0x00FF)});
  Call(0x4401, {.BX = handle, .DX = 0});  // not a device
  Call(0x4406, {.BX = handle});           // empty: at its end
  Call(0x4000, {.BX = handle, .CX = 16, .DX = DtaAt});
  Call(0x4200, {.BX = handle});
  Call(0x4406, {.BX = handle});
  Call(0x4407, {.BX = handle});
  Call(0x4408, {.BX = 0});
  Call(0x4408, {.BX = 1});  // no drive A:
  Call(0x4409, {.BX = 3});
  Call(0x440A, {.BX = handle});
  Call(0x440B, {.CX = 1, .DX = 3});
  Call(0x440E, {.BX = 0});
  Call(0x4420, {.BX = handle});  // no such subfunction
  Call(0x4400, {.BX = 99});      // no such handle
  Call(0x3E00, {.BX = handle});
  Call(0x4100, {.DX = TextAt});
  Idle();
}

void MemoryAndProcess() {
  Call(0x4A00, {.BX = 0x1000});  // a .COM owns all memory: keep 64 KiB
  const uint16_t block = Call(0x4800, {.BX = 0x0100}).AX;
  Note("BLOCK", block);
  Note("LARGEST48", Call(0x4800, {.BX = 0xFFFF}).BX);
  Call(0x5900, {.BX = 0});
  Call(0x4A00, {.BX = 0x0200, .ES = block});
  Note("LARGEST4A", Call(0x4A00, {.BX = 0xFFFF, .ES = block}).BX);
  Call(0x4900, {.ES = block});
  Call(0x4900, {.ES = Psp + 1});  // no memory block there
  Call(0x5900, {.BX = 1});
  Call(0x5800);
  Call(0x5801, {.BX = 1});
  Call(0x5800);
  Call(0x5801, {.BX = 0});
  Call(0x6200);
  Call(0x5100);
  Call(0x5000, {.BX = Psp});
  Call(0x4D00);  // what the program before this one left
  Call(0x4D00);  // DOS gives it once
  Idle();
}

void System() {
  const RegisterFrame vector = Call(0x3560);
  Note("V60SEG", vector.ES);
  Note("V60OFF", vector.BX);
  Call(0x2560, {.DX = 0x0100});
  Call(0x3560);
  Call(0x2560, {.DX = 0, .DS = 0});
  Call(0x3560);
  Call(0x2560, {.DX = vector.BX, .DS = vector.ES});
  Call(0x2B00, {.CX = 1991, .DX = 0x070F});
  Call(0x2A00);
  Call(0x2B00, {.CX = 1991, .DX = 0x0D01});  // month 13
  Call(0x2D00, {.CX = 0x0C00, .DX = 0x0032});
  const RegisterFrame time = Call(0x2C00);
  Note("TIMECX", time.CX);
  Note("TIMEDX", time.DX);
  Call(0x2D00, {.CX = 0x1900, .DX = 0});  // hour 25
  Call(0x2E01);
  Call(0x5400);
  Call(0x2E00);
  Call(0x5400);
  Call(0x3000);
  Call(0x3300);
  Call(0x3301, {.DX = 1});
  Call(0x3302, {.DX = 0});
  Call(0x3305);
  Call(0x3306);
  Idle();
  Call(0x3400);
  Call(0x3700);
  Call(0x3800, {.DX = BufferAt});
  Call(0x6501, {.BX = 0xFFFF, .CX = 41, .DX = 0xFFFF, .DI = BufferAt});
  Call(0x6601);
  Call(0x6602, {.BX = 437});
  Call(0x1800);
  Call(0x1D00);
  Call(0x1E00);
  Call(0x2000);
  Idle();
}

}  // namespace

extern "C" [[noreturn]] void ProgramMain() {
  Psp = OwnSegment();
  Note("PSP", Psp);
  DrivesAndDta();
  FcbFiles();
  Ioctl();
  MemoryAndProcess();
  System();
  for (uint8_t i = 0; i != ValueCount; ++i) {
    Write(Values[i].Name);
    Write("=");
    WriteHex(Values[i].Value);
    Write("\r\n");
  }
  Halt(0);
}
