// The numbered slots through which every interrupt vector is taken over,
// and the call of a saved vector as a software interrupt would make it.
#pragma once
#include <stdint.h>

#include "platform/exit_chain.h"
#include "platform/far_memory.h"
#include "platform/int_call.h"
#include "resident/vector_slot_layout.h"

struct VectorSlot {
  uint8_t IntNo;       // interrupt the slot hooks
  FarPtr OldVector;    // vector before the slot was installed; kept when the slot is freed
  FarPtr NewHandler;   // handler the slot installed
  uint8_t InUse;       // the slot is installed
};

static_assert(__builtin_offsetof(VectorSlot, OldVector) == SLOT_OLD_VECTOR);
static_assert(__builtin_offsetof(VectorSlot, InUse) == SLOT_IN_USE);
static_assert(sizeof(VectorSlot) == SLOT_SIZE);

constexpr uint8_t VectorSlotCount = VECTOR_SLOT_COUNT;

extern "C" {
// Slots 1 to 30; entry 0 is not a slot.
extern VectorSlot VectorSlots[VectorSlotCount + 1];
}

// The INT 21h handler in place before the logger's hook.
inline FarPtr& PreviousDosVector() { return VectorSlots[DOS_SLOT].OldVector; }

inline bool IsVectorSlot(uint8_t slot) { return slot >= 1 && slot <= VectorSlotCount; }

// Hooks intNo through the slot; false, with nothing changed, for a slot
// number outside 1 to 30 or a slot in use. Resident: the watches of VUZ
// WATCH take their slots at run time.
bool InstallVector(uint8_t intNo, uint8_t slot, FarPtr handler);

// Puts the saved vector back, whatever the vector holds now, and frees the
// slot; ignores a bad or free slot.
void RestoreVector(uint8_t slot);
// Every slot, from 30 down to 1.
void RestoreAllVectors();

// Calls the handler at `vector` as INT would, with the registers of `regs`;
// only the low byte of the flags travels either way.
inline void EmulateInterrupt(RegisterFrame& regs, FarPtr vector) { CallHandler(vector, regs); }

#ifdef VUZ_TARGET_DOS
// The far address of one of our handlers.
inline FarPtr OwnHandler(void (*handler)()) {
  return MakeFarPtr(OwnSegment(), NearOffset(reinterpret_cast<const void*>(handler)));
}
#endif
