// The registers of one intercepted interrupt call, as the entry stubs save them.
#pragma once
#include <stdint.h>

#include "platform/frame_offsets.h"

// Byte views of a 16-bit register: low byte first, as the CPU stores it.
#define VUZ_WORD_REGISTER(word, low, high) \
  union {                                  \
    uint16_t word;                         \
    struct {                               \
      uint8_t low;                         \
      uint8_t high;                        \
    };                                     \
  }

// Layout must match every assembly stub that builds or reads a frame: both
// take their offsets from platform/frame_offsets.h, checked below.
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

constexpr uint16_t CarryFlag = FLAG_CARRY;
constexpr uint16_t ZeroFlag = FLAG_ZERO;
constexpr uint16_t InterruptFlag = FLAG_INTERRUPT;

static_assert(sizeof(RegisterFrame) == FRAME_SIZE);
static_assert(__builtin_offsetof(RegisterFrame, BP) == FRAME_BP);
static_assert(__builtin_offsetof(RegisterFrame, ES) == FRAME_ES);
static_assert(__builtin_offsetof(RegisterFrame, DS) == FRAME_DS);
static_assert(__builtin_offsetof(RegisterFrame, DI) == FRAME_DI);
static_assert(__builtin_offsetof(RegisterFrame, SI) == FRAME_SI);
static_assert(__builtin_offsetof(RegisterFrame, DX) == FRAME_DX);
static_assert(__builtin_offsetof(RegisterFrame, CX) == FRAME_CX);
static_assert(__builtin_offsetof(RegisterFrame, BX) == FRAME_BX);
static_assert(__builtin_offsetof(RegisterFrame, AX) == FRAME_AX);
static_assert(__builtin_offsetof(RegisterFrame, IP) == FRAME_IP);
static_assert(__builtin_offsetof(RegisterFrame, CS) == FRAME_CS);
static_assert(__builtin_offsetof(RegisterFrame, Flags) == FRAME_FLAGS);
