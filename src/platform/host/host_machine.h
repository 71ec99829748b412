// The machine the portable modules see when they run natively in tests: its
// memory is an array, its services and ports are answered by functions the
// test installs. One object, put back to its start state by Reset.
#pragma once
#include <stdint.h>

#include <functional>

#include "platform/far_memory.h"
#include "platform/register_frame.h"

struct HostMachine {
  static constexpr uint32_t MemorySize = 0x100000;

  // 1 MiB; linear = segment * 16 + offset, wrapping at 1 MiB (A20 off).
  uint8_t Memory[MemorySize] = {};

  // Answers IntCall by interrupt number and CallHandler by handler address;
  // unset, the frame stays as given, so a preset carry reads as failure.
  std::function<void(uint8_t intNo, RegisterFrame& regs)> Interrupt;
  std::function<void(FarPtr handler, RegisterFrame& regs)> FarCall;

  // When set, sees the address of every PeekByte before it is answered: a
  // test's check of what the code under test reads.
  std::function<void(FarPtr at)> ReadCheck;

  // Answer InByte (FFh when unset) and receive OutByte.
  std::function<uint8_t(uint16_t port)> PortRead;
  std::function<void(uint16_t port, uint8_t value)> PortWrite;

  uint16_t Flags = InterruptFlag;  // what the interrupt-flag helpers work on
  uint16_t OwnSegment = 0x1000;    // the program's segment
  uint16_t NextLoan = 0;           // where the next lent buffer goes in OwnSegment

  uint8_t& At(FarPtr p) { return Memory[((static_cast<uint32_t>(p.Segment) << 4) + p.Offset) % MemorySize]; }

  void Reset();
};

extern HostMachine Host;
