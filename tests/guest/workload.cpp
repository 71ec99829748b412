// WORKLOAD.COM: a few hundred DOS calls of every group (console output and
// input that does not wait, FCB and handle files, directories, drives and
// the DTA, IOCTL, memory blocks, vectors, date and time, version, country,
// extended error, PSP), successes and failures alike. For every call it
// records the registers and flags that came back and a checksum of all the
// memory DOS may have written, and at its end writes the records to
// RESULTS.BIN (workload_record.h). Run once with a logger resident and once
// without, the two files must be the same.
//
// The calls that read a key take it from keys the program stores into the
// BIOS buffer just before, except the last one (08h), which waits until a
// key is typed; "WORKLOAD /N" leaves that call out, and the auxiliary and
// printer calls.
#include "platform/cpu.h"
#include "platform/exit_chain.h"
#include "platform/far_memory.h"
#include "platform/int_call.h"
#include "idle.h"
#include "workload_call.h"
#include "workload_record.h"

namespace {

constexpr uint16_t MaxRecords = 640;

// Everything DOS writes into: checksummed after every call.
struct alignas(4) WorkArea {
  uint8_t Dta[1024];   // DTA: FCB records and blocks, search results
  uint8_t Fcb[44];     // normal FCB
  uint8_t ExtFcb[44];  // extended FCB: FFh, 5 reserved, attribute, then an FCB
  uint8_t SearchFcb[44];
  uint8_t RenameFcb[37];
  uint8_t Buffer[600];     // handle reads
  char Directory[68];      // 47h
  char TempName[80];       // 5Ah: a directory in, the full name out
  uint8_t Country[64];     // 38h, 65h
  uint8_t Line[16];        // 0Ah
  char ParseText[32];      // 29h
};

constinit WorkArea Work = {};
constinit WorkloadRecord Records[MaxRecords] = {};
constinit uint16_t RecordCount = 0;
constinit uint16_t Psp = 0;

// How a returned register is recorded: as it is, relative to the PSP (a
// segment above the program), as the distance of the program from the top
// of memory (the size of the largest free block), or without its low byte
// (hundredths of a second), or not at all (what the previous program left).
enum class Treat : uint8_t { Same, MinusPsp, PlusPsp, NoLowByte, Drop };

struct Treatment {
  Treat AX = Treat::Same, BX = Treat::Same, CX = Treat::Same, DX = Treat::Same;
};

// The registers a call sends beside AX; DS and ES 0 stand for our segment.
struct In {
  uint16_t BX = 0, CX = 0, DX = 0, SI = 0, DI = 0, DS = 0, ES = 0;
};

uint16_t Off(const void* p) { return NearOffset(p); }

// FNV-1a over dwords: quick enough to run after every call.
uint32_t Checksum() {
  uint32_t hash = 2166136261u;
  auto add = [&hash](uint32_t value) {
    hash ^= value;
    hash *= 16777619u;
  };
  const uint32_t* words = reinterpret_cast<const uint32_t*>(&Work);
  for (uint16_t i = 0; i != sizeof Work / 4; ++i) add(words[i]);
  for (uint16_t i = 0x18; i != 0x2C; i += 4) add(PeekDword(MakeFarPtr(Psp, i)));  // the handle table
  return hash;
}

uint16_t Treated(uint16_t value, Treat treat) {
  switch (treat) {
    case Treat::MinusPsp:
      return static_cast<uint16_t>(value - Psp);
    case Treat::PlusPsp:
      return static_cast<uint16_t>(value + Psp);
    case Treat::NoLowByte:
      return static_cast<uint16_t>(value & 0xFF00);
    case Treat::Drop:
      return 0;
    default:
      return value;
  }
}

// A segment register into our 64 KiB or a little above it, relative to the PSP.
uint16_t Segment(uint16_t value) {
  return value >= Psp && static_cast<uint16_t>(value - Psp) < 0x2000 ? static_cast<uint16_t>(value - Psp) : value;
}

// Status flags, DF, OF and IF vary from call to call, so that a call that
// leaves some of them alone shows whether they came back as sent.
uint16_t FlagsFor(uint16_t n) {
  uint16_t flags = n % 11 == 4 ? 0x0002 : 0x0202;  // IF, and the bit that is always set
  if (n & 1) flags |= 0x0001;        // CF
  if (n & 2) flags |= 0x0040;        // ZF
  if (n % 3 == 0) flags |= 0x0800;   // OF
  if (n % 5 == 0) flags |= 0x0080;   // SF
  if (n % 7 == 0) flags |= 0x0400;   // DF
  return flags;
}

uint32_t Wide(uint16_t high, uint16_t low) { return static_cast<uint32_t>(high) << 16 | low; }

// One INT 21h, not recorded; the state it came back with.
const CallState& Send(uint16_t ax, const In& in = {}, uint16_t flags = 0x0202) {
  CallState sent{};
  sent.EAX = Wide(WorkloadHighHalves[0], ax);
  sent.EBX = Wide(WorkloadHighHalves[1], in.BX);
  sent.ECX = Wide(WorkloadHighHalves[2], in.CX);
  sent.EDX = Wide(WorkloadHighHalves[3], in.DX);
  sent.ESI = Wide(WorkloadHighHalves[4], in.SI);
  sent.EDI = Wide(WorkloadHighHalves[5], in.DI);
  sent.EBP = Wide(WorkloadHighHalves[6], 0x5A5A);
  sent.ESP = Wide(WorkloadHighHalves[7], 0);
  sent.EFlags = Wide(WorkloadHighHalves[8], flags);
  sent.DS = in.DS != 0 ? in.DS : Psp;
  sent.ES = in.ES != 0 ? in.ES : Psp;
  sent.FS = WorkloadFs;
  sent.GS = WorkloadGs;
  WorkloadCall(&sent);
  return WorkloadReturned;
}

// One INT 21h, recorded.
const CallState& Do(uint16_t ax, const In& in = {}, const Treatment& treat = {}) {
  const CallState& out = Send(ax, in, FlagsFor(RecordCount));
  if (RecordCount == MaxRecords) return out;
  WorkloadRecord& r = Records[RecordCount++];
  r.SentAX = ax;
  r.AX = Treated(static_cast<uint16_t>(out.EAX), treat.AX);
  r.BX = Treated(static_cast<uint16_t>(out.EBX), treat.BX);
  r.CX = Treated(static_cast<uint16_t>(out.ECX), treat.CX);
  r.DX = Treated(static_cast<uint16_t>(out.EDX), treat.DX);
  r.SI = static_cast<uint16_t>(out.ESI);
  r.DI = static_cast<uint16_t>(out.EDI);
  r.BP = static_cast<uint16_t>(out.EBP);
  r.DS = Segment(out.DS);
  r.ES = Segment(out.ES);
  r.FS = out.FS;
  r.GS = out.GS;
  r.SS = Segment(out.SS);
  r.SP = static_cast<uint16_t>(out.ESP);
  r.Flags = static_cast<uint16_t>(out.EFlags);
  const uint32_t wide[9] = {out.EAX, out.EBX, out.ECX, out.EDX, out.ESI, out.EDI, out.EBP, out.ESP, out.EFlags};
  for (int i = 0; i != 9; ++i) r.High[i] = static_cast<uint16_t>(wide[i] >> 16);
  r.Memory = Checksum();
  // A pause now and then, as programs make: the logger writes its buffer out
  // only at a tick outside DOS, and a line for every call needs that.
  if (RecordCount % 16 == 0) IdleTicks(2);
  return out;
}

bool Failed(const CallState& out) { return (out.EFlags & CarryFlag) != 0; }
uint16_t AX(const CallState& out) { return static_cast<uint16_t>(out.EAX); }
uint16_t DX(const CallState& out) { return static_cast<uint16_t>(out.EDX); }

// Keys into the BIOS buffer, as if typed (INT 16h function 05h).
void StoreKeys(const char* keys) {
  for (; *keys != '\0'; ++keys) {
    RegisterFrame regs = ServiceFrame(0x0500);
    regs.CX = static_cast<uint8_t>(*keys);
    IntCall(0x16, regs);
  }
}

// 12:00:00.50, so that every file stamp taken within the next 1.5 seconds
// reads 12:00:00, however long the calls in between take.
void SetClock() { Do(0x2D00, {.CX = 0x0C00, .DX = 0x0032}); }

void ExtendedError() { Do(0x5900, {.BX = 0}); }

void CopyText(char* to, const char* from) {
  while ((*to++ = *from++) != '\0') {
  }
}

void SetFcbName(uint8_t* fcb, const char (&name)[12]) {
  for (int i = 0; i != 11; ++i) fcb[1 + i] = static_cast<uint8_t>(name[i]);
}

void SetRandomRecord(uint8_t* fcb, uint16_t record) {
  fcb[0x21] = static_cast<uint8_t>(record);
  fcb[0x22] = static_cast<uint8_t>(record >> 8);
  fcb[0x23] = fcb[0x24] = 0;
}

// The command line holds /N.
bool NoWait() {
  const uint8_t length = PeekByte(MakeFarPtr(Psp, 0x80));
  for (uint8_t i = 0; i != length; ++i)
    if ((PeekByte(MakeFarPtr(Psp, static_cast<uint16_t>(0x81 + i))) | 0x20) == 'n') return true;
  return false;
}

void Console() {
  for (const char* c = "Hello, DOS!\r\n\t\x07"; *c != '\0'; ++c) Do(0x0200, {.DX = static_cast<uint8_t>(*c)});
  Do(0x0600, {.DX = '!'});
  Do(0x0600, {.DX = 0xFF});  // no key: ZF set, AL = 0
  Do(0x0B00);
  static const char text[] = "A string through function 09h\r\n$";
  Do(0x0900, {.DX = Off(text)});
  if (!NoWait()) {  // where no serial port or printer answers, these wait or ask the user
    Do(0x0400, {.DX = 'a'});
    Do(0x0500, {.DX = 'p'});
    Do(0x0300);
  }
  StoreKeys("k");
  Do(0x0B00);
  Do(0x0600, {.DX = 0xFF});
  Do(0x0600, {.DX = 0xFF});
  StoreKeys("1");
  Do(0x0100);
  StoreKeys("2");
  Do(0x0700);
  StoreKeys("3");
  Do(0x0800);
  StoreKeys("ab\r");
  Work.Line[0] = 8;
  Do(0x0A00, {.DX = Off(Work.Line)});
  StoreKeys("x");
  Do(0x0C06, {.DX = 0xFF});  // the key is flushed first: nothing to read
  StoreKeys("y");
  Do(0x0C00);
}

void System() {
  Do(0x3000);
  Do(0x3001);
  Do(0x3300);
  Do(0x3301, {.DX = 1});
  Do(0x3302, {.DX = 0});
  Do(0x3300);
  Do(0x3305);
  Do(0x3306);
  Do(0x2A00);
  Do(0x2B00, {.CX = 1991, .DX = 0x070F});
  Do(0x2B00, {.CX = 1991, .DX = 0x0D01});  // month 13
  Do(0x2A00);
  SetClock();
  Do(0x2C00, {}, {.DX = Treat::NoLowByte});
  Do(0x2D00, {.CX = 0x1900, .DX = 0});  // hour 25
  Do(0x2E01);
  Do(0x5400);
  Do(0x2E00);
  Do(0x5400);
  Do(0x3800, {.DX = Off(Work.Country)});
  Do(0x6501, {.BX = 0xFFFF, .CX = 41, .DX = 0xFFFF, .DI = Off(Work.Country)});
  Do(0x6601);
  Do(0x6602, {.BX = 437});
  Do(0x5800);
  Do(0x5801, {.BX = 1});
  Do(0x5800);
  Do(0x5801, {.BX = 0});
  Do(0x3700);
  Do(0x3400);
  static const uint8_t vectors[] = {0x00, 0x23, 0x24, 0x60};
  for (uint8_t vector : vectors) Do(static_cast<uint16_t>(0x3500 | vector));
  const CallState& saved = Do(0x3560);
  const uint16_t savedSegment = saved.ES;
  const uint16_t savedOffset = static_cast<uint16_t>(saved.EBX);
  Do(0x2560, {.DX = 0x0100});
  Do(0x3560);
  Do(0x2560, {.DX = savedOffset, .DS = savedSegment});
  Do(0x5100, {}, {.BX = Treat::MinusPsp});
  Do(0x6200, {}, {.BX = Treat::MinusPsp});
  Do(0x5000, {.BX = Psp}, {.BX = Treat::MinusPsp});
  Do(0x4D00, {}, {.AX = Treat::Drop});  // what the program before this one left
  Do(0x4D00);
  Do(0x1800);  // reserved
  Do(0x6D00);  // beyond the last function
  Do(0xDC00);  // a network shell's, without the shell
}

void Memory() {
  Do(0x4A00, {.BX = 0x1000, .ES = Psp});  // a .COM owns all memory: keep 64 KiB
  const uint16_t block = AX(Do(0x4800, {.BX = 0x0100}, {.AX = Treat::MinusPsp}));
  Do(0x4800, {.BX = 0xFFFF}, {.BX = Treat::PlusPsp});
  ExtendedError();
  Do(0x4A00, {.BX = 0x0200, .ES = block});
  Do(0x4A00, {.BX = 0xFFFF, .ES = block}, {.BX = Treat::PlusPsp});
  Do(0x4900, {.ES = block});
  Do(0x4900, {.ES = block});
  ExtendedError();
  const uint16_t small = AX(Do(0x4800, {.BX = 0x0010}, {.AX = Treat::MinusPsp}));
  Do(0x4900, {.ES = small});
}

void Drives() {
  Do(0x0D00);
  Do(0x0E02, {.DX = 2});
  Do(0x1900);
  Do(0x1B00);
  Do(0x1C00, {.DX = 3});
  Do(0x1C00, {.DX = 1});
  Do(0x1F00);
  Do(0x3200, {.DX = 0});
  Do(0x3200, {.DX = 5});
  Do(0x3600, {.DX = 0});
  Do(0x3600, {.DX = 3});
  Do(0x3600, {.DX = 1});
  Do(0x2F00);
  Do(0x1A00, {.DX = Off(Work.Dta)});
  Do(0x2F00);
}

// 11h, then 12h until it finds nothing more (20 entries at the most).
void SearchAll(const uint8_t* fcb) {
  for (int found = 0; static_cast<uint8_t>(Do(found == 0 ? 0x1100 : 0x1200, {.DX = Off(fcb)}).EAX) == 0 && found != 20;)
    ++found;
}

void FcbFiles() {
  uint8_t* fcb = Work.Fcb;
  const uint16_t fcbAt = Off(fcb);
  CopyText(Work.ParseText, "  c:fcbfile.dat");
  Do(0x2901, {.SI = Off(Work.ParseText), .DI = fcbAt});
  Do(0x0F00, {.DX = fcbAt});  // not there yet
  SetClock();
  Do(0x1600, {.DX = fcbAt});
  for (uint16_t i = 0; i != sizeof Work.Dta; ++i) Work.Dta[i] = static_cast<uint8_t>(i * 7 + 1);
  for (int i = 0; i != 8; ++i) {
    Work.Dta[0] = static_cast<uint8_t>(i);
    Do(0x1500, {.DX = fcbAt});
  }
  Do(0x1000, {.DX = fcbAt});
  Do(0x0F00, {.DX = fcbAt});
  Do(0x2300, {.DX = fcbAt});
  fcb[0x20] = 0;  // opening leaves the current record to the program
  for (int i = 0; i != 9; ++i) Do(0x1400, {.DX = fcbAt});  // the ninth meets the end
  SetClock();
  SetRandomRecord(fcb, 3);
  Do(0x2100, {.DX = fcbAt});
  SetRandomRecord(fcb, 10);
  Do(0x2200, {.DX = fcbAt});
  Do(0x2400, {.DX = fcbAt});
  SetRandomRecord(fcb, 0);
  Do(0x2700, {.CX = 4, .DX = fcbAt});
  SetRandomRecord(fcb, 12);
  Do(0x2800, {.CX = 2, .DX = fcbAt});
  SetRandomRecord(fcb, 13);
  Do(0x2700, {.CX = 4, .DX = fcbAt});  // one record, then the end
  fcb[0x0E] = 100;  // records of 100 bytes: record 17 is the last, and partial
  SetRandomRecord(fcb, 17);
  Do(0x2100, {.DX = fcbAt});
  fcb[0x0E] = 128;
  Do(0x1000, {.DX = fcbAt});
  Do(0x1000, {.DX = fcbAt});  // not open any more

  SetClock();
  CopyText(Work.ParseText, "*.dat");
  Do(0x2900, {.SI = Off(Work.ParseText), .DI = Off(Work.SearchFcb)});
  SearchAll(Work.SearchFcb);

  uint8_t* ext = Work.ExtFcb;
  ext[0] = 0xFF;
  ext[6] = 0x10;  // directories too
  SetFcbName(ext + 7, "???????????");
  SearchAll(ext);

  SetFcbName(Work.RenameFcb, "FCBFILE DAT");
  SetFcbName(Work.RenameFcb + 0x10, "FCBNEW  DAT");
  Do(0x1700, {.DX = Off(Work.RenameFcb)});
  Do(0x1700, {.DX = Off(Work.RenameFcb)});  // no such file any more

  ext[6] = 0;
  SetFcbName(ext + 7, "FCBNEW  DAT");
  Do(0x0F00, {.DX = Off(ext)});
  Do(0x2300, {.DX = Off(ext)});
  Do(0x1000, {.DX = Off(ext)});
  SetFcbName(fcb, "FCBNEW  DAT");
  Do(0x1300, {.DX = fcbAt});
  Do(0x1300, {.DX = fcbAt});
}

void Ioctl(uint16_t handle) {
  Do(0x4400, {.BX = handle});
  const uint16_t console = DX(Do(0x4400, {.BX = 1}));
  Do(0x4401, {.BX = 1, .DX = static_cast<uint16_t>(console & 0x00FF)});
  Do(0x4401, {.BX = handle, .DX = 0});  // not a device
  ExtendedError();
  Do(0x4200, {.BX = handle});
  Do(0x4406, {.BX = handle});
  Do(0x4202, {.BX = handle});
  Do(0x4406, {.BX = handle});
  Do(0x4406, {.BX = 0});
  Do(0x4407, {.BX = handle});
  Do(0x4408, {.BX = 0});
  Do(0x4408, {.BX = 1});  // no drive A:
  Do(0x4409, {.BX = 3});
  Do(0x440A, {.BX = handle});
  Do(0x440A, {.BX = 1});
  Do(0x440E, {.BX = 0});
  Do(0x4400, {.BX = 99});
  ExtendedError();
}

void HandleFiles() {
  static const char a[] = "A.TXT", b[] = "b.txt", c[] = "C.TXT", e[] = "E.TXT", missing[] = "MISSING.TXT",
                    noPath[] = "C:\\NOPE\\X.TXT";
  static const char line[] = "Thirty-seven bytes of text per line\r\n";
  SetClock();
  const uint16_t h = AX(Do(0x3C00, {.CX = 0, .DX = Off(a)}));
  for (int i = 0; i != 16; ++i) Do(0x4000, {.BX = h, .CX = sizeof line - 1, .DX = Off(line)});
  Do(0x4200, {.BX = h});
  for (int i = 0; i != 4; ++i) Do(0x3F00, {.BX = h, .CX = 200, .DX = Off(Work.Buffer)});  // 200, 200, 192, 0
  Do(0x4201, {.BX = h});
  Do(0x4202, {.BX = h});
  Do(0x4202, {.BX = h, .CX = 0xFFFF, .DX = 0xFFF0});
  Do(0x4000, {.BX = h, .CX = 0, .DX = Off(line)});  // the file ends here now
  Do(0x4203, {.BX = h});
  ExtendedError();
  Do(0x4200, {.BX = h, .DX = 100});
  Do(0x3F00, {.BX = h, .CX = 0, .DX = Off(Work.Buffer)});
  Do(0x3F00, {.BX = h, .CX = 600, .DX = Off(Work.Buffer)});
  SetClock();  // a written file's time is the time now
  Do(0x5700, {.BX = h});
  Do(0x5701, {.BX = h, .CX = 0x6000, .DX = 0x16EF});
  Do(0x5700, {.BX = h});
  Do(0x5702, {.BX = h});
  const uint16_t copy = AX(Do(0x4500, {.BX = h}));
  Do(0x4600, {.BX = h, .CX = copy});
  Do(0x3E00, {.BX = copy});
  Do(0x4500, {.BX = 99});
  ExtendedError();
  Do(0x5C00, {.BX = h, .CX = 0, .DX = 0, .SI = 0, .DI = 10});
  Do(0x5C00, {.BX = h, .CX = 0, .DX = 4, .SI = 0, .DI = 10});  // overlaps
  Do(0x5C01, {.BX = h, .CX = 0, .DX = 0, .SI = 0, .DI = 10});
  Do(0x5C01, {.BX = h, .CX = 0, .DX = 0, .SI = 0, .DI = 10});  // not locked any more
  Do(0x6800, {.BX = h});
  Ioctl(h);
  Do(0x3E00, {.BX = h});
  Do(0x3E00, {.BX = h});
  ExtendedError();

  static const uint8_t modes[] = {0x00, 0x01, 0x02, 0x40, 0x20, 0x12};
  for (uint8_t mode : modes) {
    const CallState& out = Do(static_cast<uint16_t>(0x3D00 | mode), {.DX = Off(a)});
    if (!Failed(out)) Do(0x3E00, {.BX = AX(out)});
  }
  Do(0x3D03, {.DX = Off(a)});
  Do(0x3D00, {.DX = Off(missing)});
  ExtendedError();
  Do(0x3D00, {.DX = Off(noPath)});
  ExtendedError();

  Do(0x4300, {.DX = Off(a)});
  Do(0x4301, {.CX = 0x0001, .DX = Off(a)});
  Do(0x4300, {.DX = Off(a)});
  Do(0x3D02, {.DX = Off(a)});  // read-only
  ExtendedError();
  Do(0x4100, {.DX = Off(a)});
  Do(0x4301, {.CX = 0x0020, .DX = Off(a)});
  Do(0x4300, {.DX = Off(missing)});

  SetClock();
  CopyText(Work.TempName, "C:\\WORK\\");
  Do(0x3E00, {.BX = AX(Do(0x5A00, {.CX = 0, .DX = Off(Work.TempName)}))});
  Do(0x3E00, {.BX = AX(Do(0x5B00, {.CX = 0, .DX = Off(b)}))});
  Do(0x5B00, {.CX = 0, .DX = Off(b)});  // exists
  Do(0x3E00, {.BX = AX(Do(0x6C00, {.BX = 0x0042, .CX = 0x0020, .DX = 0x0011, .SI = Off(e)}))});
  Do(0x3E00, {.BX = AX(Do(0x6C00, {.BX = 0x0040, .CX = 0x0020, .DX = 0x0011, .SI = Off(e)}))});
  Do(0x6C00, {.BX = 0x0040, .CX = 0, .DX = 0x0010, .SI = Off(e)});  // exists, and may not be opened

  static const char all[] = "*.*", none[] = "*.XYZ", nowhere[] = "C:\\NOPE\\*.*";
  for (int found = 0; !Failed(found == 0 ? Do(0x4E00, {.CX = 0x10, .DX = Off(all)}) : Do(0x4F00)) && found != 20;)
    ++found;
  Do(0x4F00);
  Do(0x4E00, {.CX = 0, .DX = Off(none)});
  ExtendedError();
  Do(0x4E00, {.CX = 0, .DX = Off(nowhere)});
  ExtendedError();

  Do(0x5600, {.DX = Off(a), .DI = Off(c)});
  Do(0x5600, {.DX = Off(a), .DI = Off(c)});  // gone
  Do(0x5600, {.DX = Off(b), .DI = Off(c)});  // the new name exists
  Do(0x4700, {.DX = 0, .SI = Off(Work.Directory)});
  Do(0x4700, {.DX = 5, .SI = Off(Work.Directory)});
  const char* const names[] = {c, b, e, Work.TempName, missing};
  for (const char* name : names) Do(0x4100, {.DX = Off(name)});
  ExtendedError();
}

void Directories() {
  static const char work[] = "C:\\WORK", sub[] = "SUB", up[] = "..", nope[] = "NOPE", root[] = "\\";
  Do(0x3900, {.DX = Off(sub)});
  Do(0x3900, {.DX = Off(sub)});  // exists
  ExtendedError();
  Do(0x3B00, {.DX = Off(sub)});
  Do(0x4700, {.DX = 3, .SI = Off(Work.Directory)});
  Do(0x3B00, {.DX = Off(up)});
  Do(0x3B00, {.DX = Off(nope)});
  ExtendedError();
  Do(0x3A00, {.DX = Off(work)});  // the current directory, and not empty
  Do(0x3A00, {.DX = Off(sub)});
  Do(0x3A00, {.DX = Off(sub)});
  Do(0x3B00, {.DX = Off(root)});
  Do(0x3A00, {.DX = Off(work)});
}

void WriteResults() {
  const uint16_t file = AX(Send(0x3C00, {.DX = Off(WorkloadResults)}));
  Send(0x4000, {.BX = file, .CX = static_cast<uint16_t>(RecordCount * sizeof(WorkloadRecord)), .DX = Off(Records)});
  Send(0x3E00, {.BX = file});
}

}  // namespace

extern "C" [[noreturn]] void ProgramMain() {
  Psp = OwnSegment();
  Console();
  System();
  Memory();
  Drives();
  static const char work[] = "C:\\WORK";
  SetClock();
  Do(0x3900, {.DX = Off(work)});
  Do(0x3B00, {.DX = Off(work)});
  FcbFiles();
  HandleFiles();
  Directories();
  if (!NoWait()) Do(0x0800);  // waits for a key
  WriteResults();
  Halt(0);
}
