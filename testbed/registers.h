// The real-mode register set the testbed's services read and write.
#pragma once
#include <stdint.h>

namespace testbed {

#define TESTBED_WORD_REGISTER(word, low, high) \
  union {                                      \
    uint16_t word = 0;                         \
    struct {                                   \
      uint8_t low;                             \
      uint8_t high;                            \
    };                                         \
  }

// All sixteen-bit registers of the CPU. Writing one back leaves the upper
// half of the 32-bit register as the program had it.
struct Registers {
  TESTBED_WORD_REGISTER(AX, AL, AH);
  TESTBED_WORD_REGISTER(BX, BL, BH);
  TESTBED_WORD_REGISTER(CX, CL, CH);
  TESTBED_WORD_REGISTER(DX, DL, DH);
  uint16_t SI = 0;
  uint16_t DI = 0;
  uint16_t BP = 0;
  uint16_t SP = 0;
  uint16_t DS = 0;
  uint16_t ES = 0;
  uint16_t SS = 0;
  uint16_t CS = 0;
  uint16_t IP = 0;
  uint16_t Flags = 0;
};

#undef TESTBED_WORD_REGISTER

constexpr uint16_t FlagCarry = 0x0001;
constexpr uint16_t FlagZero = 0x0040;
constexpr uint16_t FlagTrap = 0x0100;
constexpr uint16_t FlagInterrupt = 0x0200;
constexpr uint16_t FlagDirection = 0x0400;

}  // namespace testbed
