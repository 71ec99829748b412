// Guest program READONLY.COM: sets the read-only attribute of LOG.TXT with
// INT 21h function 4301h, then writes the attributes that function 4300h
// reports, as two hexadecimal digits and a line end.
#include "platform/dos_services.h"
#include "platform/exit_chain.h"

extern "C" [[noreturn]] void ProgramMain() {
  static constexpr char Name[] = "LOG.TXT";
  const bool set = DosSetAttributes(Name, 0x21);
  const DosResult attributes = DosGetAttributes(Name);
  const char digits[] = "0123456789ABCDEF";
  const char text[4] = {digits[(attributes.Value >> 4) & 0xF], digits[attributes.Value & 0xF], '\r', '\n'};
  DosWriteFile(StandardOutput, text, sizeof text);
  Halt(set && attributes.Ok ? 0 : 1);
}
