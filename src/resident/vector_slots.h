// The numbered slots through which every interrupt vector is taken over,
// and the call of a saved vector as a software interrupt would make it.
#pragma once
#include <stdint.h>

#include "platform/far_memory.h"
#include "platform/int_call.h"

struct VectorSlot {
  uint8_t IntNo;       // interrupt the slot hooks
  FarPtr OldVector;    // vector before the slot was installed; nil when free
  FarPtr NewHandler;   // handler the slot installed
  uint8_t InUse;       // the slot is installed
};

constexpr uint8_t VectorSlotCount = 30;

// Slots 1 to 30; entry 0 is not a slot.
extern VectorSlot VectorSlots[VectorSlotCount + 1];

// The logger's slots.
constexpr uint8_t TimerTickSlot = 15;
constexpr uint8_t DosSlot = 16;
constexpr uint8_t AbsoluteReadSlot = 17;
constexpr uint8_t AbsoluteWriteSlot = 18;
constexpr uint8_t EquipmentSlot = 19;
constexpr uint8_t MemorySizeSlot = 20;

// The INT 21h handler in place before the logger's hook.
inline FarPtr& PreviousDosVector() { return VectorSlots[DosSlot].OldVector; }

// Calls the handler at `vector` as INT would, with the registers of `regs`;
// only the low byte of the flags travels either way.
inline void EmulateInterrupt(RegisterFrame& regs, FarPtr vector) { CallHandler(vector, regs); }
