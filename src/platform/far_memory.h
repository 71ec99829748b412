// Access to any segment:offset of the machine, for reading the caller's memory.
#pragma once
#include <stdint.h>

// A real-mode far address; offset word first, as it is stored in memory.
struct FarPtr {
  uint16_t Offset;
  uint16_t Segment;
};

constexpr FarPtr MakeFarPtr(uint16_t segment, uint16_t offset) { return FarPtr{offset, segment}; }

// The address `delta` bytes further on; the offset wraps inside the segment.
constexpr FarPtr FarAdvance(FarPtr p, uint16_t delta) {
  return FarPtr{static_cast<uint16_t>(p.Offset + delta), p.Segment};
}

constexpr bool IsNil(FarPtr p) { return p.Offset == 0 && p.Segment == 0; }

#ifdef VUZ_TARGET_DOS

// FS is loaded and used in one statement, so nothing else can see it change.
// 16-bit addressing through BX: an offset never leaves the segment. Reads
// clobber "memory" as writes do: the address may be our own data, whose
// stores must not be moved past the read, nor dropped as dead.
inline uint8_t PeekByte(FarPtr p) {
  uint8_t value;
  asm volatile("movw %1, %%fs\n\tmovb %%fs:(%%bx), %0" : "=q"(value) : "r"(p.Segment), "b"(p.Offset) : "memory");
  return value;
}

inline void PokeByte(FarPtr p, uint8_t value) {
  asm volatile("movw %0, %%fs\n\tmovb %2, %%fs:(%%bx)" ::"r"(p.Segment), "b"(p.Offset), "q"(value)
               : "memory");
}

#else

uint8_t PeekByte(FarPtr p);
void PokeByte(FarPtr p, uint8_t value);

#endif

// A word at offset FFFFh wraps to offset 0 of the same segment, as byte
// reads give it; a word access there would fault at the segment limit.
#ifdef VUZ_TARGET_DOS

// Two byte accesses with a 16-bit step between them: the offset wraps by
// itself, with no test and no second path.
inline uint16_t PeekWord(FarPtr p) {
  uint16_t value;
  asm volatile("movw %2, %%fs\n\tmovb %%fs:(%%bx), %b0\n\tincw %%bx\n\tmovb %%fs:(%%bx), %h0"
               : "=Q"(value), "+b"(p.Offset)
               : "r"(p.Segment)
               : "memory");
  return value;
}

inline void PokeWord(FarPtr p, uint16_t value) {
  asm volatile("movw %1, %%fs\n\tmovb %b2, %%fs:(%%bx)\n\tincw %%bx\n\tmovb %h2, %%fs:(%%bx)"
               : "+b"(p.Offset)
               : "r"(p.Segment), "Q"(value)
               : "memory");
}

#else

inline uint16_t PeekWord(FarPtr p) {
  return static_cast<uint16_t>(PeekByte(p) | (PeekByte(FarAdvance(p, 1)) << 8));
}

inline void PokeWord(FarPtr p, uint16_t value) {
  PokeByte(p, static_cast<uint8_t>(value));
  PokeByte(FarAdvance(p, 1), static_cast<uint8_t>(value >> 8));
}

#endif

inline uint32_t PeekDword(FarPtr p) {
  return PeekWord(p) | (static_cast<uint32_t>(PeekWord(FarAdvance(p, 2))) << 16);
}

inline FarPtr PeekFarPtr(FarPtr p) { return FarPtr{PeekWord(p), PeekWord(FarAdvance(p, 2))}; }

inline void PokeFarPtr(FarPtr p, FarPtr value) {
  PokeWord(p, value.Offset);
  PokeWord(FarAdvance(p, 2), value.Segment);
}

constexpr bool SameFarPtr(FarPtr a, FarPtr b) { return a.Offset == b.Offset && a.Segment == b.Segment; }
