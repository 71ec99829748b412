// The vector slot table: every vector the program takes over, and how it is
// put back.
#include "resident/vector_slots.h"

#include "platform/dos_services.h"

extern "C" {
constinit VectorSlot VectorSlots[VectorSlotCount + 1] = {};
}

bool InstallVector(uint8_t intNo, uint8_t slot, FarPtr handler) {
  if (!IsVectorSlot(slot) || VectorSlots[slot].InUse) return false;
  VectorSlot& s = VectorSlots[slot];
  s.IntNo = intNo;
  s.OldVector = DosGetVector(intNo);
  DosSetVector(intNo, handler);
  s.NewHandler = handler;
  s.InUse = 1;
  return true;
}

void RestoreVector(uint8_t slot) {
  if (!IsVectorSlot(slot) || !VectorSlots[slot].InUse) return;
  VectorSlot& s = VectorSlots[slot];
  DosSetVector(s.IntNo, s.OldVector);
  // OldVector stays: a handler of ours that was interrupted by the popup
  // that unloads (a keyboard wait, say) still chains through it afterwards.
  s.InUse = 0;
}

void RestoreAllVectors() {
  for (uint8_t slot = VectorSlotCount; slot != 0; --slot) RestoreVector(slot);
}
