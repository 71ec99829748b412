// Where the emulated PC keeps its tables, its DOS and its ROM.
#pragma once
#include <stdint.h>

namespace testbed {

constexpr uint32_t MemoryBytes = 0x110000;  // 1 MiB and the area above it reachable from FFFF:xxxx

constexpr uint16_t BdaSegment = 0x0040;
constexpr uint16_t RomSegment = 0xF000;

// The DOS: data at the bottom of its segment (InDOS, device headers, tables),
// its entry code above offset DosCodeOffset. The memory chain starts after it.
constexpr uint16_t DosSegment = 0x0080;
constexpr uint16_t DosParagraphs = 0x0100;
constexpr uint16_t DosCodeOffset = 0x0600;
constexpr uint16_t FirstMcbSegment = DosSegment + DosParagraphs;

// ROM: the BIOS entry stubs from RomCodeOffset, test hooks from RomHookOffset.
constexpr uint16_t RomCodeOffset = 0xE000;
constexpr uint16_t RomHookOffset = 0xF000;
constexpr uint16_t RomModelOffset = 0xFFFE;  // the machine model byte

constexpr uint32_t Linear(uint16_t segment, uint16_t offset) {
  return (static_cast<uint32_t>(segment) << 4) + offset;
}

}  // namespace testbed
