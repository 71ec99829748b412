// Guest program SAMPLE.COM: a short run of console, file and directory calls
// for the logger to watch, each of a kind whose log line does not depend on
// where the program was loaded or on the time of day. It makes a directory,
// goes into it, creates, writes, seeks, reads, closes, opens, renames, finds
// and deletes a file there, comes back and removes the directory; a read of
// a missing file and the end of the search fail on purpose. It prints what
// it read back and exits with 0, or with 1 when a call that should succeed
// failed.
#include "platform/cpu.h"
#include "platform/exit_chain.h"
#include "platform/int_call.h"

namespace {

constexpr char Directory[] = "SAMPLE.DIR";
constexpr char Notes[] = "NOTES.TXT";
constexpr char Renamed[] = "RENAMED.TXT";
constexpr char Pattern[] = "*.TXT";
constexpr char Missing[] = "MISSING.TXT";
constexpr char Up[] = "..";
constexpr char Text[] = "Notes of the sample program.\r\n";

constinit char Buffer[64] = {};
constinit uint8_t Dta[43] = {};
constinit char CurrentDirectory[64] = {};
constinit bool AllWell = true;

uint16_t Off(const void* p) { return NearOffset(p); }

// Sent with the carry flag clear, as most programs happen to: a function
// that leaves the flag alone then does not read as failed.
RegisterFrame Call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0, uint16_t di = 0) {
  RegisterFrame regs = ServiceFrame(ax);
  regs.Flags = 0;
  regs.BX = bx;
  regs.CX = cx;
  regs.DX = dx;
  regs.DI = di;
  DosCall(regs);
  return regs;
}

// A call that must succeed.
RegisterFrame Must(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0, uint16_t di = 0) {
  RegisterFrame regs = Call(ax, bx, cx, dx, di);
  if (CallFailed(regs)) AllWell = false;
  return regs;
}

}  // namespace

extern "C" [[noreturn]] void ProgramMain() {
  Call(0x3000);                                   // version
  Call(0x1900);                                   // current drive
  RegisterFrame cwd = ServiceFrame(0x4700);       // current directory of the default drive
  cwd.SI = NearOffset(CurrentDirectory);
  DosCall(cwd);
  for (const char* c = "Hi!\r\n"; *c != '\0'; ++c) Call(0x0200, 0, 0, static_cast<uint8_t>(*c));
  Call(0x0B00);                                   // keyboard status
  Must(0x1A00, 0, 0, Off(Dta));

  Must(0x3900, 0, 0, Off(Directory));
  Must(0x3B00, 0, 0, Off(Directory));
  const uint16_t handle = Must(0x3C00, 0, 0, Off(Notes)).AX;
  Must(0x4000, handle, sizeof Text - 1, Off(Text));
  Must(0x4200, handle);                           // back to the start
  const uint16_t got = Must(0x3F00, handle, sizeof Buffer, Off(Buffer)).AX;
  Must(0x4202, handle);                           // the size
  Must(0x4200, handle, 0, 10);
  Must(0x3E00, handle);
  Must(0x3E00, Must(0x3D00, 0, 0, Off(Notes)).AX);
  Must(0x5600, 0, 0, Off(Notes), Off(Renamed));
  Must(0x4300, 0, 0, Off(Renamed));
  Must(0x4E00, 0, 0, Off(Pattern));
  Call(0x4F00);                                   // no more files
  Call(0x3D00, 0, 0, Off(Missing));               // not there
  Must(0x4100, 0, 0, Off(Renamed));
  Must(0x3B00, 0, 0, Off(Up));
  Must(0x3A00, 0, 0, Off(Directory));

  Call(0x4000, 1, got <= sizeof Buffer ? got : 0, Off(Buffer));
  Halt(AllWell ? 0 : 1);
}
