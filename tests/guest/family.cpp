// A guest program that starts a copy of itself: run without arguments (as
// PARENT.COM), it asks DOS for its version, starts C:\CHILD.COM with the
// argument "CHILD", then asks for the current drive; the child asks for the
// version and the equipment list and calls INT 2Fh with AX = 1600h (which
// the tests watch). Each writes, for each of these calls, its name and the
// address of the INT instruction that made it.
#include "guest_output.h"
#include "platform/cpu.h"
#include "platform/data_areas.h"
#include "platform/exit_chain.h"
#include "platform/int_call.h"

namespace {

constexpr char ChildPath[] = "C:\\CHILD.COM";
constinit uint8_t ChildTail[] = {6, ' ', 'C', 'H', 'I', 'L', 'D', '\r'};

// The EXEC parameter block: the parent's environment, the tail, the FCBs.
struct ExecBlock {
  uint16_t Environment;
  FarPtr Tail;
  FarPtr Fcb1;
  FarPtr Fcb2;
} __attribute__((packed));

constinit ExecBlock Exec{};

void WriteAddress(const char* who, uint16_t offset) {
  Write(who);
  Write(" ");
  WriteHex(OwnSegment());
  Write(":");
  WriteHex(offset);
  Write("\r\n");
}

// INT n with AX, from an instruction whose address is written out.
template <uint8_t n>
void Probe(const char* who, uint16_t ax) {
  uint16_t at;
  asm volatile("movw $1f, %0\n1:\tint %2" : "=&S"(at), "+a"(ax) : "i"(n) : "ebx", "ecx", "edx", "edi", "memory", "cc");
  WriteAddress(who, at);
}

void StartChild() {
  RegisterFrame regs = ServiceFrame(0x4A00);  // the rest of memory for the child
  regs.ES = OwnSegment();
  regs.BX = 0x1000;
  DosCall(regs);
  const uint16_t self = OwnSegment();
  Exec.Tail = MakeFarPtr(self, NearOffset(ChildTail));
  Exec.Fcb1 = MakeFarPtr(self, 0x5C);
  Exec.Fcb2 = MakeFarPtr(self, 0x6C);
  regs = ServiceFrame(0x4B00);
  regs.DS = regs.ES = self;
  regs.DX = NearOffset(ChildPath);
  regs.BX = NearOffset(&Exec);
  DosCall(regs);
  Report("exec", regs);
}

}  // namespace

extern "C" [[noreturn]] void ProgramMain() {
  if (PeekByte(PspAddress(OwnSegment(), PspField::CommandTail)) != 0) {
    Probe<0x21>("CHILD", 0x3000);
    Probe<0x11>("CHILD", 0);
    Probe<0x2F>("CHILD", 0x1600);
  } else {
    Probe<0x21>("PARENT", 0x3000);
    StartChild();
    Probe<0x21>("PARENT", 0x1900);
  }
  Halt(0);
}
