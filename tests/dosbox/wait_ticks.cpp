// Guest program WAIT.COM: lets 18 timer ticks (about a second) pass without
// calling DOS, so that a resident program's timer work (a logger's flush,
// say) gets its turn before the next command.
#include "platform/exit_chain.h"
#include "platform/far_memory.h"

extern "C" [[noreturn]] void ProgramMain() {
  constexpr FarPtr TickCount = MakeFarPtr(0x0040, 0x006C);
  constexpr uint16_t Ticks = 18;
  const uint16_t start = PeekWord(TickCount);
  while (static_cast<uint16_t>(PeekWord(TickCount) - start) < Ticks) asm volatile("sti\n\thlt");
  Halt(0);
}
