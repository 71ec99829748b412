// Guest program KEYCODE.COM: reads one key (INT 21h function 08h), writes it
// to KEY.TXT and exits with the key's code, so a run shows both the key and
// the exit code.
#include "platform/cpu.h"
#include "platform/exit_chain.h"
#include "platform/int_call.h"

namespace {

uint8_t ReadKey() {
  RegisterFrame regs = ServiceFrame(0x0800);
  DosCall(regs);
  return regs.AL;
}

// Creates KEY.TXT holding the one byte `key`; failures leave no file.
void WriteKeyFile(uint8_t key) {
  static constexpr char FileName[] = "KEY.TXT";
  RegisterFrame create = ServiceFrame(0x3C00);
  create.DS = OwnSegment();
  create.DX = NearOffset(FileName);
  DosCall(create);
  if (CallFailed(create)) return;

  RegisterFrame write = ServiceFrame(0x4000);
  write.BX = create.AX;
  write.CX = 1;
  write.DS = OwnSegment();
  write.DX = NearOffset(&key);
  DosCall(write);

  RegisterFrame close = ServiceFrame(0x3E00);
  close.BX = create.AX;
  DosCall(close);
}

}  // namespace

extern "C" [[noreturn]] void ProgramMain() {
  const uint8_t key = ReadKey();
  WriteKeyFile(key);
  Halt(key);
}
