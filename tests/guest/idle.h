// Idling in a guest program: lets timer ticks pass with interrupts enabled
// and outside DOS, halted between interrupts, so that a resident program's
// timer-driven work gets done meanwhile.
#pragma once
#include <stdint.h>

#include "platform/cpu.h"
#include "platform/far_memory.h"

inline void IdleTicks(uint16_t ticks) {
  constexpr FarPtr TickCount = MakeFarPtr(0x0040, 0x006C);
  EnableInterrupts();
  uint16_t last = PeekWord(TickCount);
  for (uint16_t passed = 0; passed < ticks;) {
    asm volatile("hlt");
    const uint16_t now = PeekWord(TickCount);
    passed = static_cast<uint16_t>(passed + (now - last));
    last = now;
  }
}
