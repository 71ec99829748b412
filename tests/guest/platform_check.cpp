// Checks of the platform layer in 16-bit code: the exit chain and Halt, the
// call primitives (IntCall, CallFarHandler, DosCallAt), the interrupt
// entry path and far reads of our own data. Prints one line per check; the
// testbed test compares them.
#include "guest_output.h"
#include "platform/cpu.h"
#include "platform/dos_services.h"
#include "platform/exit_chain.h"
#include "platform/int_call.h"
#include "platform/interrupt_entry.h"
#include "resident/vector_slots.h"
#include "workload_call.h"

extern "C" {
void ClobberHandler();
void RetfTwoHandler();
void BareIret();
void RecordHandler();
uint16_t CheckDosCallAt(uint16_t ax, uint32_t at, uint16_t cx, uint16_t bx);
constinit uint32_t DosCallAtResult = 0;
constinit uint16_t RecordSeen[7] = {};  // AX, BX, CX, DX, DS, ES, the flags INT pushed
void PreviousHook();
void TestHook();
uint16_t CheckCall(uint32_t handler, RegisterFrame& regs);
constinit uint16_t PreviousSawAX = 0;
constinit uint16_t PreviousSawCX = 0;
InterruptResult TestEntryHandler(RegisterFrame& frame);
}

namespace {

uint32_t Address(void (*code)()) { return static_cast<uint32_t>(OwnSegment()) << 16 | NearOffset(reinterpret_cast<const void*>(code)); }

void Line(const char* name, uint16_t value) {
  Write(name);
  Write(" ");
  WriteHex(value);
  Write("\r\n");
}

void ReportFrame(const char* name, const RegisterFrame& r) {
  Write(name);
  const uint16_t words[] = {r.AX, r.BX, r.CX, r.DX, r.SI, r.DI, r.BP, r.DS, r.ES, r.IP, r.CS, r.Flags};
  for (uint16_t word : words) {
    Write(" ");
    WriteHex(word);
  }
  Write("\r\n");
}

uint16_t InterruptFlagNow() {
  const uint16_t flags = SaveFlagsAndDisableInterrupts();
  RestoreFlags(flags);
  return flags & InterruptFlag;
}

RegisterFrame Numbered() {
  RegisterFrame regs{};
  regs.AX = 0x0A0A;
  regs.BX = 0x0B0B;
  regs.CX = 0x0C0C;
  regs.DX = 0x0D0D;
  regs.SI = 0x0E0E;
  regs.DI = 0x0F0F;
  regs.BP = 0x0101;
  regs.DS = OwnSegment();
  regs.ES = OwnSegment();
  regs.IP = 0x1234;
  regs.CS = 0x5678;
  regs.Flags = 0xF701;  // CF set; a high byte the call must not touch
  return regs;
}

void CheckCallPrimitives() {
  RegisterFrame regs = Numbered();
  DisableInterrupts();
  Line("clobber mask", CheckCall(Address(ClobberHandler), regs));
  Line("clobber if", InterruptFlagNow());
  EnableInterrupts();
  ReportFrame("clobber frame", regs);

  regs = Numbered();
  Line("retf2 mask", CheckCall(Address(RetfTwoHandler), regs));
  Line("retf2 if", InterruptFlagNow());
  ReportFrame("retf2 frame", regs);

  regs = Numbered();
  CheckCall(Address(BareIret), regs);
  Line("iret keeps cf", regs.Flags);
  regs.Flags = 0;
  CheckCall(Address(BareIret), regs);
  Line("iret keeps no cf", regs.Flags);

  DosSetVector(0x60, OwnHandler(RetfTwoHandler));
  regs = Numbered();
  IntCall(0x60, regs);
  Line("intcall ax", regs.AX);
  Line("service frame segments", ServiceFrame(0).DS == OwnSegment() && ServiceFrame(0).ES == OwnSegment());
}

// DosCallAt, with INT 21h in the vector table itself pointing at a probe
// (the program's own services would go through it, so the lines are written
// after the vector is back): a handler that changes everything, and one that
// notes what it was given.
void CheckDosCall() {
  const FarPtr vector = MakeFarPtr(0, 0x21 * 4);
  const FarPtr dos = PeekFarPtr(vector);
  const uint32_t at = 0x4321u << 16 | 0x0D0D;
  PokeFarPtr(vector, OwnHandler(ClobberHandler));
  DisableInterrupts();
  const uint16_t clobberMask = CheckDosCallAt(0x0A0A, at, 0x0C0C, 0x0B0B);
  const uint16_t clobberIf = InterruptFlagNow();
  EnableInterrupts();
  const uint32_t clobberResult = DosCallAtResult;
  PokeFarPtr(vector, OwnHandler(RecordHandler));
  const uint16_t recordMask = CheckDosCallAt(0x3E00, at, 0x0C0C, 0x0B0B);
  PokeFarPtr(vector, dos);

  Line("doscall clobber mask", clobberMask);
  Line("doscall clobber if", clobberIf);
  Line("doscall clobber ax", static_cast<uint16_t>(clobberResult >> 16));
  Line("doscall clobber ok", static_cast<uint16_t>(clobberResult));
  Line("doscall record mask", recordMask);
  Line("doscall record ax", static_cast<uint16_t>(DosCallAtResult >> 16));
  Line("doscall record ok", static_cast<uint16_t>(DosCallAtResult));
  Write("doscall record seen");
  for (uint16_t word : RecordSeen) {
    Write(" ");
    WriteHex(word);
  }
  Write("\r\n");
}

// What the handler found when it ran.
constinit uint16_t SeenSS = 0, SeenDS = 0, SeenES = 0, SeenFlags = 0, SeenEspHigh = 0;
constinit RegisterFrame SeenFrame{};
constinit uint8_t EntryBusy = 0;
constinit FarPtr PreviousOfTestHook{};
char EntryStack[512];

}  // namespace

extern "C" {
constinit InterruptEntryPoint TestEntry{&TestEntryHandler, EntryStack + sizeof EntryStack, &EntryBusy,
                                     &PreviousOfTestHook};
}

InterruptResult TestEntryHandler(RegisterFrame& frame) {
  uint32_t esp;
  asm volatile("movw %%ss, %0\n\tmovw %%ds, %1\n\tmovw %%es, %2\n\tpushfw\n\tpopw %3\n\tmovl %%esp, %4"
               : "=r"(SeenSS), "=r"(SeenDS), "=r"(SeenES), "=r"(SeenFlags), "=r"(esp));
  SeenEspHigh = static_cast<uint16_t>(esp >> 16);
  SeenFrame = frame;
  switch (frame.AX) {
    case 1:  // answered here: every register changed, CF set
      frame.AX = 0x1001;
      frame.BX = 0x1002;
      frame.CX = 0x1003;
      frame.DX = 0x1004;
      frame.SI = 0x1005;
      frame.DI = 0x1006;
      frame.BP = 0x1007;
      frame.ES = 0x1008;
      frame.DS = 0x1009;
      frame.Flags |= CarryFlag;
      return InterruptResult::Return;
    case 2:  // on to the previous handler with a changed CX
      frame.CX = 0x2002;
      return InterruptResult::Chain;
    default: {  // the same interrupt again while this one runs
      RegisterFrame inner = ServiceFrame(1);
      IntCall(0x61, inner);
      frame.BX = inner.BX;
      frame.AX = inner.AX;
      return InterruptResult::Return;
    }
  }
}

namespace {

// INT 61h with the registers and the low flags byte of `in`, interrupts
// enabled, patterns in the upper halves of the 32-bit registers, in ESP's
// and in FS and GS; what came back into `out`. The mask of what lost its
// pattern: 1 EBX, 2 ESI, 4 EDI, 8 EBP, 10h FS, 20h GS, 40h ESP, 100h EAX,
// 200h ECX, 400h EDX upper halves; 80h DF set.
uint16_t CheckEntry(const RegisterFrame& in, RegisterFrame& out) {
  CallState sent{};
  sent.EAX = 0xA0000000u | in.AX;
  sent.EBX = 0xB0000000u | in.BX;
  sent.ECX = 0xF1000000u | in.CX;
  sent.EDX = 0xF2000000u | in.DX;
  sent.ESI = 0xC0000000u | in.SI;
  sent.EDI = 0xD0000000u | in.DI;
  sent.EBP = 0xE0000000u | in.BP;
  sent.ESP = 0x3C3C0000u;
  sent.EFlags = InterruptFlag | (in.Flags & 0x00FF);
  sent.DS = in.DS;
  sent.ES = in.ES;
  sent.FS = 0x1357;
  sent.GS = 0x2468;
  WorkloadInt61(&sent);
  const CallState& r = WorkloadReturned;
  out = RegisterFrame{};
  out.AX = static_cast<uint16_t>(r.EAX);
  out.BX = static_cast<uint16_t>(r.EBX);
  out.CX = static_cast<uint16_t>(r.ECX);
  out.DX = static_cast<uint16_t>(r.EDX);
  out.SI = static_cast<uint16_t>(r.ESI);
  out.DI = static_cast<uint16_t>(r.EDI);
  out.BP = static_cast<uint16_t>(r.EBP);
  out.DS = r.DS;
  out.ES = r.ES;
  out.Flags = static_cast<uint16_t>(r.EFlags);
  const bool lost[] = {r.EBX >> 16 != 0xB000, r.ESI >> 16 != 0xC000, r.EDI >> 16 != 0xD000, r.EBP >> 16 != 0xE000,
                       r.FS != 0x1357,        r.GS != 0x2468,        r.ESP >> 16 != 0x3C3C, (r.EFlags & 0x0400) != 0,
                       r.EAX >> 16 != 0xA000, r.ECX >> 16 != 0xF100, r.EDX >> 16 != 0xF200};
  uint16_t mask = 0;
  for (uint16_t i = 0; i != sizeof lost; ++i)
    if (lost[i]) mask = static_cast<uint16_t>(mask | 1u << i);
  return mask;
}

void CheckEntryPath() {
  PreviousOfTestHook = DosGetVector(0x61);
  DosSetVector(0x61, OwnHandler(PreviousHook));
  PreviousOfTestHook = DosGetVector(0x61);
  DosSetVector(0x61, OwnHandler(TestHook));

  RegisterFrame in = Numbered();
  in.AX = 1;
  in.Flags = 0;
  RegisterFrame out{};
  Line("entry mask", CheckEntry(in, out));
  ReportFrame("entry out", out);
  ReportFrame("entry seen", SeenFrame);
  Line("entry ss=ds=es=own", SeenSS == OwnSegment() && SeenDS == OwnSegment() && SeenES == OwnSegment());
  Line("entry flags if df", SeenFlags & (InterruptFlag | 0x0400));
  Line("entry esp high", SeenEspHigh);

  in.AX = 2;
  in.Flags = CarryFlag;
  Line("chain mask", CheckEntry(in, out));
  Line("chain previous ax", PreviousSawAX);
  Line("chain previous cx", PreviousSawCX);
  ReportFrame("chain out", out);

  in.AX = 3;
  Line("nested mask", CheckEntry(in, out));
  Line("nested bx", out.BX);
  Line("busy after", EntryBusy);
}

// Far reads of our own data: each sees the store before it, which the store
// after it must not make dead.
constinit uint16_t OwnWord = 0;

void CheckFarReads() {
  const FarPtr at = MakeFarPtr(OwnSegment(), NearOffset(&OwnWord));
  OwnWord = 0x1234;
  const uint16_t word = PeekWord(at);
  OwnWord = 0x5678;
  const uint8_t byte = PeekByte(at);
  OwnWord = 0;
  Line("peek own word", word);
  Line("peek own byte", byte);
}

ExitHandler FirstKept = nullptr;
ExitHandler SecondKept = nullptr;

void FirstExit() {
  ExitProc = FirstKept;
  Line("exit first, code", ExitCode);
}

void SecondExit() {
  ExitProc = SecondKept;
  Line("exit second, code", ExitCode);
}

}  // namespace

extern "C" [[noreturn]] void ProgramMain() {
  CheckCallPrimitives();
  CheckDosCall();
  CheckEntryPath();
  CheckFarReads();
  FirstKept = ExitProc;
  ExitProc = FirstExit;
  SecondKept = ExitProc;
  ExitProc = SecondExit;
  Halt(3);
}
