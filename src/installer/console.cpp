// Standard output through DOS, so that the shell can redirect it.
#include "installer/console.h"

#include "platform/cpu.h"
#include "platform/int_call.h"
#include "platform/sections.h"

constexpr uint16_t StandardOutput = 1;

InstallerCode void WriteText(const char* text, uint16_t length) {
  RegisterFrame regs = ServiceFrame(0x4000);
  regs.BX = StandardOutput;
  regs.CX = length;
  regs.DS = OwnSegment();
  regs.DX = NearOffset(text);
  DosCall(regs);
}

InstallerCode void WriteLine(const char* text) {
  uint16_t length = 0;
  while (text[length] != '\0') ++length;
  WriteText(text, length);
  WriteText("\r\n", 2);
}
