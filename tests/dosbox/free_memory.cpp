// Guest program FREEMEM.COM: writes the largest free memory block, in
// paragraphs, as four hexadecimal digits and a line end. DOS gives a .COM
// all the memory there is; it keeps only its own 64 KiB first.
#include "platform/dos_services.h"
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
  char text[6] = {0, 0, 0, 0, '\r', '\n'};
  for (int i = 0; i != 4; ++i) {
    const uint8_t digit = static_cast<uint8_t>((regs.BX >> (12 - 4 * i)) & 0xF);
    text[i] = static_cast<char>(digit < 10 ? '0' + digit : 'A' + digit - 10);
  }
  DosWriteFile(StandardOutput, text, sizeof text);
  Halt(0);
}
