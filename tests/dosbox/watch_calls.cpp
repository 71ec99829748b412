// Guest program WATCHES.COM: calls the mouse driver (INT 33h: reset, then
// the position) and the multiplex interrupt (INT 2Fh: the Windows and XMS
// checks), with BX, CX and DX of its own, for a log of watched interrupts.
#include "platform/exit_chain.h"
#include "platform/int_call.h"

namespace {

void Call(uint8_t intNo, uint16_t ax) {
  RegisterFrame regs = ServiceFrame(ax);
  regs.BX = 0x1111;
  regs.CX = 0x2222;
  regs.DX = 0x3333;
  regs.Flags = 0;
  IntCall(intNo, regs);
}

}  // namespace

extern "C" [[noreturn]] void ProgramMain() {
  Call(0x33, 0x0000);
  Call(0x33, 0x0003);
  Call(0x2F, 0x1600);
  Call(0x2F, 0x4300);
  Halt(0);
}
