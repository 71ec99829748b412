// Stack painting.
#include "testbed/stack_paint.h"

#include <string>

namespace testbed {

void PaintStack(Machine& machine, StackArea area) {
  std::string paint(area.Size, '\0');
  for (uint16_t i = 0; i < area.Size; ++i) paint[i] = static_cast<char>(StackPaint[i % sizeof StackPaint]);
  machine.WriteBlock(area.Bottom.Segment, area.Bottom.Offset, paint.data(), paint.size());
}

uint16_t StackHighWater(const Machine& machine, StackArea area) {
  // Scans upward from the bottom with the same pattern phase PaintStack used, so the first byte
  // that differs is the deepest one changed. In an area of 512 bytes, a difference at 412 gives
  // 100.
  for (uint16_t i = 0; i < area.Size; ++i) {
    uint8_t byte = machine.ReadByte(area.Bottom.Segment, static_cast<uint16_t>(area.Bottom.Offset + i));
    if (byte != StackPaint[i % sizeof StackPaint]) return static_cast<uint16_t>(area.Size - i);
  }
  return 0;
}

}  // namespace testbed
