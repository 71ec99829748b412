// I/O ports and the interrupt-enable flag.
#pragma once
#include <stdint.h>

#ifdef VUZ_TARGET_DOS

inline uint8_t InByte(uint16_t port) {
  uint8_t value;
  asm volatile("inb %w1, %0" : "=a"(value) : "Nd"(port));
  return value;
}

inline void OutByte(uint16_t port, uint8_t value) { asm volatile("outb %0, %w1" ::"a"(value), "Nd"(port)); }

// Returns the flags word as it was, with interrupts disabled from here on.
inline uint16_t SaveFlagsAndDisableInterrupts() {
  uint16_t flags;
  asm volatile("pushfw\n\tcli\n\tpopw %0" : "=r"(flags)::"memory");
  return flags;
}

// Puts back a flags word saved above, and with it the interrupt state.
inline void RestoreFlags(uint16_t flags) { asm volatile("pushw %0\n\tpopfw" ::"r"(flags) : "memory", "cc"); }

inline void EnableInterrupts() { asm volatile("sti" ::: "memory"); }
inline void DisableInterrupts() { asm volatile("cli" ::: "memory"); }

#else

uint8_t InByte(uint16_t port);
void OutByte(uint16_t port, uint8_t value);
uint16_t SaveFlagsAndDisableInterrupts();
void RestoreFlags(uint16_t flags);
void EnableInterrupts();
void DisableInterrupts();

#endif

#ifdef VUZ_TARGET_DOS
// The offset of our own code or data in the program's segment, for the
// DS:DX, ES:BX ... pointers that DOS services take.
inline uint16_t NearOffset(const void* p) { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p)); }

// The program's own segment (tiny model: CS = DS = ES = SS).
inline uint16_t OwnSegment() {
  uint16_t segment;
  asm("movw %%ds, %0" : "=r"(segment));
  return segment;
}
#else
uint16_t OwnSegment();
#endif

// Interrupts disabled for the life of the guard, then as they were.
class InterruptsOff {
 public:
  InterruptsOff() : flags_(SaveFlagsAndDisableInterrupts()) {}
  ~InterruptsOff() { RestoreFlags(flags_); }
  InterruptsOff(const InterruptsOff&) = delete;
  InterruptsOff& operator=(const InterruptsOff&) = delete;

 private:
  uint16_t flags_;
};
