// Guest program SAMPLE.COM: a short run of DOS calls of every group for the
// logger to watch. It asks for the version, the current drive and its free
// space, sets and reads back the date, looks at an unused interrupt vector,
// writes a few characters, asks what its standard input is (IOCTL), shrinks
// its memory to 64 KiB and allocates and releases a block there. Then it
// makes a directory, goes into it, creates, writes, seeks, reads, closes,
// opens, renames, finds and deletes a file there, does the same with a file
// through an FCB, comes back and removes the directory; a read of a missing
// file and the end of the search fail on purpose. Apart from the memory
// block's, every log line it causes is of a kind that does not depend on
// where the program was loaded or on the time of day. It prints what it read
// back and exits with 0, or with 1 when a call that should succeed failed.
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

// FCBs: drive 0 (the default), then the name in 8 + 3 blank-padded characters.
constinit uint8_t RecordsFcb[37] = {0, 'R', 'E', 'C', 'O', 'R', 'D', 'S', ' ', 'D', 'A', 'T'};
constinit uint8_t SearchFcb[37] = {0, '?', '?', '?', '?', '?', '?', '?', '?', 'D', 'A', 'T'};

constinit char Buffer[64] = {};
constinit uint8_t Dta[128] = {};  // an FCB record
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

// An FCB call that must succeed: they answer in AL, 0 for success.
void MustFcb(uint16_t ax, const uint8_t* fcb) {
  if (Call(ax, 0, 0, Off(fcb)).AL != 0) AllWell = false;
}

// A memory block call with its block in ES.
RegisterFrame MustWithBlock(uint16_t ax, uint16_t block, uint16_t bx = 0) {
  RegisterFrame regs = ServiceFrame(ax);
  regs.Flags = 0;
  regs.BX = bx;
  regs.ES = block;
  DosCall(regs);
  if (CallFailed(regs)) AllWell = false;
  return regs;
}

}  // namespace

extern "C" [[noreturn]] void ProgramMain() {
  Call(0x3000);                                   // version
  Call(0x1900);                                   // current drive
  Call(0x3600);                                   // its free space
  Must(0x2B00, 0, 1991, 0x070F);                  // the date: July 15th, 1991
  Call(0x2A00);
  Call(0x3560);                                   // a vector nobody uses
  RegisterFrame cwd = ServiceFrame(0x4700);       // current directory of the default drive
  cwd.SI = NearOffset(CurrentDirectory);
  DosCall(cwd);
  for (const char* c = "Hi!\r\n"; *c != '\0'; ++c) Call(0x0200, 0, 0, static_cast<uint8_t>(*c));
  Call(0x0B00);                                   // keyboard status
  Must(0x4400, 0);                                // what standard input is
  MustWithBlock(0x4A00, OwnSegment(), 0x1000);    // a .COM owns all memory: keep 64 KiB
  MustWithBlock(0x4900, Must(0x4800, 0x0010).AX); // a block of 256 bytes, and back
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
  MustFcb(0x1600, RecordsFcb);                    // the same through an FCB
  MustFcb(0x1500, RecordsFcb);                    // one record from the DTA
  MustFcb(0x1000, RecordsFcb);
  MustFcb(0x1100, SearchFcb);
  MustFcb(0x1300, RecordsFcb);
  Must(0x3B00, 0, 0, Off(Up));
  Must(0x3A00, 0, 0, Off(Directory));

  Call(0x4000, 1, got <= sizeof Buffer ? got : 0, Off(Buffer));
  Halt(AllWell ? 0 : 1);
}
