// Guest program WAIT.COM: idles, with interrupts enabled and outside DOS,
// for the number of timer ticks its command line gives (18 without one),
// so that a resident program's timer-driven work gets done meanwhile.
#include "idle.h"
#include "platform/cpu.h"
#include "platform/exit_chain.h"
#include "platform/far_memory.h"

namespace {

constexpr uint16_t CommandTail = 0x0080;

uint16_t Ticks() {
  uint16_t ticks = 0;
  const uint8_t length = PeekByte(MakeFarPtr(OwnSegment(), CommandTail));
  for (uint8_t i = 1; i <= length; ++i) {
    const uint8_t c = PeekByte(MakeFarPtr(OwnSegment(), static_cast<uint16_t>(CommandTail + i)));
    if (c >= '0' && c <= '9') ticks = static_cast<uint16_t>(ticks * 10 + (c - '0'));
  }
  return ticks != 0 ? ticks : 18;
}

}  // namespace

extern "C" [[noreturn]] void ProgramMain() {
  IdleTicks(Ticks());
  Halt(0);
}
