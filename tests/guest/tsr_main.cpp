// A guest TSR: hooks INT 21h (see tsr_hook.S) and stays resident with
// function 31h, keeping everything up to _resident_end.
#include "platform/cpu.h"
#include "platform/exit_chain.h"
#include "platform/far_memory.h"
#include "platform/int_call.h"
#include "platform/sections.h"

extern "C" {
constinit FarPtr PreviousDosVector = {0, 0};
constinit uint16_t ChainedCalls = 0;
void GuestDosHook();
extern char _resident_end[];
}

extern "C" [[noreturn]] InstallerCode void ProgramMain() {
  RegisterFrame regs = ServiceFrame(0x3521);
  DosCall(regs);
  PreviousDosVector = MakeFarPtr(regs.ES, regs.BX);

  regs = ServiceFrame(0x2521);
  regs.DS = OwnSegment();
  regs.DX = NearOffset(reinterpret_cast<const void*>(&GuestDosHook));
  DosCall(regs);

  regs = ServiceFrame(0x3100);
  regs.DX = static_cast<uint16_t>((NearOffset(_resident_end) + 15) / 16);
  DosCall(regs);
  Halt(1);
}
