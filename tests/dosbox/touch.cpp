// Guest program TOUCH.COM NAME: creates the file NAME, closes it and deletes
// it again; three DOS calls whose log lines carry the name, to mark a moment
// in a log.
#include "platform/cpu.h"
#include "platform/dos_services.h"
#include "platform/exit_chain.h"
#include "platform/far_memory.h"
#include "platform/int_call.h"

extern "C" [[noreturn]] void ProgramMain() {
  char name[64] = {};
  const uint8_t length = PeekByte(MakeFarPtr(OwnSegment(), 0x80));
  uint8_t used = 0;
  for (uint8_t i = 0; i != length && used + 1 != sizeof name; ++i) {
    const char c = static_cast<char>(PeekByte(MakeFarPtr(OwnSegment(), static_cast<uint16_t>(0x81 + i))));
    if (c != ' ') name[used++] = c;
  }
  const DosResult file = DosCreateFile(name, 0);
  if (!file.Ok) Halt(1);
  DosCloseFile(file.Value);
  RegisterFrame erase = ServiceFrame(0x4100);
  erase.DX = NearOffset(name);
  IntCall(0x21, erase);
  Halt(CallFailed(erase) ? 1 : 0);
}
