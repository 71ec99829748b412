// Stack painting: a stack filled with a known pattern before a run shows
// afterwards how deep the run went into it.
#pragma once
#include <stdint.h>

#include "platform/far_memory.h"
#include "testbed/machine.h"

namespace testbed {

// `Size` bytes from `Bottom` up; the stack grows down from Bottom + Size.
struct StackArea {
  FarPtr Bottom{0, 0};
  uint16_t Size = 0;
};

// The paint, repeated from the bottom of the area. It holds no zero and
// no small number, so that what a program pushes seldom looks like it.
inline constexpr uint8_t StackPaint[4] = {0x5A, 0xA5, 0xC3, 0x3C};

void PaintStack(Machine& machine, StackArea area);

// The bytes from the top of the area down to the lowest one that no longer
// holds the paint: the most the stack has held since it was painted.
uint16_t StackHighWater(const Machine& machine, StackArea area);

}  // namespace testbed
