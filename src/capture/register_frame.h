// The registers of one intercepted interrupt call, as the entry stubs save them.
#pragma once
#include <stdint.h>

// Byte views of a 16-bit register: low byte first, as the CPU stores it.
#define VUZ_WORD_REGISTER(word, low, high) \
  union {                                  \
    uint16_t word;                         \
    struct {                               \
      uint8_t low;                         \
      uint8_t high;                        \
    };                                     \
  }

// Layout must match every assembly stub that builds or reads a frame
// (the offsets below are the ones the stubs use).
struct __attribute__((packed)) RegisterFrame {
  uint16_t BP;
  uint16_t ES;
  uint16_t DS;
  uint16_t DI;
  uint16_t SI;
  VUZ_WORD_REGISTER(DX, DL, DH);
  VUZ_WORD_REGISTER(CX, CL, CH);
  VUZ_WORD_REGISTER(BX, BL, BH);
  VUZ_WORD_REGISTER(AX, AL, AH);
  uint16_t IP;
  uint16_t CS;
  uint16_t Flags;
};

#undef VUZ_WORD_REGISTER

constexpr uint16_t CarryFlag = 0x0001;
constexpr uint16_t ZeroFlag = 0x0040;
constexpr uint16_t InterruptFlag = 0x0200;

static_assert(sizeof(RegisterFrame) == 24);
static_assert(__builtin_offsetof(RegisterFrame, BP) == 0);
static_assert(__builtin_offsetof(RegisterFrame, ES) == 2);
static_assert(__builtin_offsetof(RegisterFrame, DS) == 4);
static_assert(__builtin_offsetof(RegisterFrame, DI) == 6);
static_assert(__builtin_offsetof(RegisterFrame, SI) == 8);
static_assert(__builtin_offsetof(RegisterFrame, DX) == 10);
static_assert(__builtin_offsetof(RegisterFrame, CX) == 12);
static_assert(__builtin_offsetof(RegisterFrame, BX) == 14);
static_assert(__builtin_offsetof(RegisterFrame, AX) == 16);
static_assert(__builtin_offsetof(RegisterFrame, IP) == 18);
static_assert(__builtin_offsetof(RegisterFrame, CS) == 20);
static_assert(__builtin_offsetof(RegisterFrame, Flags) == 22);
