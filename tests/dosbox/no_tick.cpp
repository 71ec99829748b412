// Guest program NOTICK.COM [N]: with N, masks the timer's IRQ 0 at the PIC
// and makes N DOS calls, 30h and 19h in turn, that a logger logs; it leaves
// the IRQ masked, so that no tick, and no flush driven by one, comes before
// the next program. Without N it unmasks IRQ 0 again.
#include "platform/cpu.h"
#include "platform/exit_chain.h"
#include "platform/far_memory.h"
#include "platform/int_call.h"

namespace {

constexpr uint16_t CommandTail = 0x0080;
constexpr uint16_t PicMask = 0x21;
constexpr uint8_t TimerIrq = 0x01;

uint16_t Calls() {
  uint16_t calls = 0;
  const uint8_t length = PeekByte(MakeFarPtr(OwnSegment(), CommandTail));
  for (uint8_t i = 1; i <= length; ++i) {
    const uint8_t c = PeekByte(MakeFarPtr(OwnSegment(), static_cast<uint16_t>(CommandTail + i)));
    if (c >= '0' && c <= '9') calls = static_cast<uint16_t>(calls * 10 + (c - '0'));
  }
  return calls;
}

}  // namespace

extern "C" [[noreturn]] void ProgramMain() {
  const uint16_t calls = Calls();
  if (calls == 0) {
    OutByte(PicMask, static_cast<uint8_t>(InByte(PicMask) & ~TimerIrq));
    Halt(0);
  }
  OutByte(PicMask, static_cast<uint8_t>(InByte(PicMask) | TimerIrq));
  for (uint16_t i = 0; i != calls; ++i) {
    RegisterFrame regs = ServiceFrame(i % 2 == 0 ? 0x3000 : 0x1900);
    regs.Flags &= ~CarryFlag;  // neither function sets it: sent set, the call would read as failed
    DosCall(regs);
  }
  Halt(0);
}
