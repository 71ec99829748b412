// Which DOS functions the logger can describe and which it logs.
#pragma once
#include <stdint.h>

// A set of DOS function numbers (AH): function n is bit n % 8 of byte n / 8.
struct FunctionSet {
  uint8_t Bits[32];
};

constexpr bool InSet(const FunctionSet& set, uint8_t function) { return set.Bits[function / 8] >> function % 8 & 1; }

constexpr void PutInSet(FunctionSet& set, uint8_t function, bool in) {
  uint8_t& bits = set.Bits[function / 8];
  const uint8_t mask = static_cast<uint8_t>(1 << function % 8);
  bits = in ? bits | mask : bits & ~mask;
}

// The options of every function, one set each. The first two are fixed at
// build time; only the selection changes, through the command entry.
struct FunctionOptionsRecord {
  const FunctionSet Loggable;         // the logger can perform and describe the function
  const FunctionSet DefaultSelected;  // in the start-up selection
  FunctionSet Selected;               // in the selection now; starts as DefaultSelected
};

extern FunctionOptionsRecord FunctionOptions;
