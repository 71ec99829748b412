// A guest TSR with a stack of its own in BSS, GuestStack: its INT 61h
// handler (see stack_user_hook.S) switches to that stack and pushes CX zero
// words there, so that a test knows how deep the stack was used.
#include "platform/exit_chain.h"
#include "platform/int_call.h"
#include "platform/cpu.h"
#include "platform/sections.h"
#include "stack_user.h"

extern "C" {
constinit uint8_t GuestStack[GUEST_STACK_BYTES] = {};
void StackUserHook();
extern char _resident_end[];
}

extern "C" [[noreturn]] InstallerCode void ProgramMain() {
  RegisterFrame regs = ServiceFrame(0x2500 | GUEST_STACK_VECTOR);
  regs.DS = OwnSegment();
  regs.DX = NearOffset(reinterpret_cast<const void*>(&StackUserHook));
  DosCall(regs);

  regs = ServiceFrame(0x3100);
  regs.DX = static_cast<uint16_t>((NearOffset(_resident_end) + 15) / 16);
  DosCall(regs);
  Halt(1);
}
