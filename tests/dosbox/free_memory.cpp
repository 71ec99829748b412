// Guest program FREEMEM.COM: writes the largest free memory block, in
// paragraphs, as four hexadecimal digits and a line end. DOS gives a .COM
// all the memory there is; it keeps only its own 64 KiB first.
#include "guest_output.h"
#include "platform/cpu.h"
#include "platform/exit_chain.h"
#include "platform/int_call.h"

extern "C" [[noreturn]] void ProgramMain() {
  RegisterFrame shrink = ServiceFrame(0x4A00);
  shrink.ES = OwnSegment();
  shrink.BX = 0x1000;
  DosCall(shrink);
  RegisterFrame regs = ServiceFrame(0x4800);
  regs.BX = 0xFFFF;
  DosCall(regs);
  WriteHex(regs.BX);
  Write("\r\n");
  Halt(0);
}
