// Guest program NOTICK.COM [N]: with N, masks the timer's IRQ 0 at the PIC
// and makes N DOS calls, 30h and 19h in turn, that a logger logs; it leaves
// the IRQ masked, so that no tick, and no flush driven by one, comes before
// the next program. Without N it unmasks IRQ 0 again.
#include "command_number.h"
#include "platform/cpu.h"
#include "platform/exit_chain.h"
#include "platform/int_call.h"

namespace {

constexpr uint16_t PicMask = 0x21;
constexpr uint8_t TimerIrq = 0x01;

}  // namespace

extern "C" [[noreturn]] void ProgramMain() {
  const uint16_t calls = CommandLineNumber();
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
