// Exit-handler chain and program end.
#include "platform/exit_chain.h"

#include "platform/int_call.h"
#include "platform/sections.h"

constinit InstallerData ExitHandler ExitProc = nullptr;
constinit InstallerData uint8_t ExitCode = 0;

InstallerCode void Halt(uint8_t code) {
  ExitCode = code;
  // Each handler is taken off before it runs, so one that fails to put its
  // predecessor back ends the chain instead of running again.
  while (ExitProc != nullptr) {
    ExitHandler handler = ExitProc;
    ExitProc = nullptr;
    handler();
  }
  RegisterFrame regs = ServiceFrame(static_cast<uint16_t>(0x4C00 | ExitCode));
  for (;;) DosCall(regs);
}
