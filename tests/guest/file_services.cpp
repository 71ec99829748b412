// A guest program that creates, writes, seeks, reads, closes and finds a
// file through the DOS handle services and reports every result on
// standard output.
#include "guest_output.h"
#include "platform/cpu.h"
#include "platform/exit_chain.h"
#include "platform/int_call.h"

namespace {

constexpr char FilePath[] = "C:\\GUEST.DAT";
constexpr char Pattern[] = "C:\\*.DAT";
constexpr char MissingPath[] = "C:\\MISSING.DAT";
constexpr char Text[] = "Hello, testbed!";

// 43 bytes is the size of DOS's find record, whose 13-byte name field starts at 1Eh.
constinit uint8_t Dta[43] = {};
// Only 7 of the 16 bytes get read into, so the zeros after them end the string for Write.
constinit char Buffer[16] = {};

// DS and ES must be our own segment because callers pass pointers as near offsets into it.
RegisterFrame Call(uint16_t ax) {
  RegisterFrame regs = ServiceFrame(ax);
  regs.DS = OwnSegment();
  regs.ES = OwnSegment();
  return regs;
}

}  // namespace

extern "C" [[noreturn]] void ProgramMain() {
  RegisterFrame regs = Call(0x1A00);
  regs.DX = NearOffset(Dta);
  DosCall(regs);

  regs = Call(0x3C00);
  regs.DX = NearOffset(FilePath);
  DosCall(regs);
  Report("create", regs);
  // Saved because regs is rebuilt for every later call.
  uint16_t handle = regs.AX;

  regs = Call(0x4000);
  regs.BX = handle;
  // Leaves out the terminating NUL: 15 bytes.
  regs.CX = sizeof Text - 1;
  regs.DX = NearOffset(Text);
  DosCall(regs);
  Report("write", regs);

  regs = Call(0x4200);
  regs.BX = handle;
  // Offset 7 from the start skips "Hello, ", so the 7-byte read below gets "testbed".
  regs.DX = 7;
  DosCall(regs);
  Report("seek", regs);

  regs = Call(0x3F00);
  regs.BX = handle;
  regs.CX = 7;
  regs.DX = NearOffset(Buffer);
  DosCall(regs);
  Report("read", regs);
  Write(Buffer);
  Write("\r\n");

  regs = Call(0x3E00);
  regs.BX = handle;
  DosCall(regs);
  Report("close", regs);

  // The handle is already closed, so this exercises the error return.
  regs = Call(0x3E00);
  regs.BX = handle;
  DosCall(regs);
  Report("close again", regs);

  regs = Call(0x4E00);
  regs.DX = NearOffset(Pattern);
  DosCall(regs);
  Report("find", regs);
  Write(reinterpret_cast<const char*>(Dta + 0x1E));
  Write(" size ");
  // Low word of the file size, low byte first: 15 bytes give 0x0F | 0 << 8 = 0x000F.
  WriteHex(static_cast<uint16_t>(Dta[0x1A] | (Dta[0x1B] << 8)));
  Write("\r\n");

  // Continues from the search state that the find left in Dta, which must stay untouched between
  // the two.
  regs = Call(0x4F00);
  DosCall(regs);
  Report("find next", regs);

  regs = Call(0x3D00);
  regs.DX = NearOffset(MissingPath);
  DosCall(regs);
  Report("open missing", regs);

  Halt(0);
}
