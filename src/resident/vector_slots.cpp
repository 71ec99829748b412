// The vector slot table: every vector the program takes over, and how it is
// put back.
#include "resident/vector_slots.h"

#include "platform/dos_services.h"
#include "platform/exit_chain.h"
#include "platform/sections.h"

extern "C" {
constinit VectorSlot VectorSlots[VectorSlotCount + 1] = {};
}

namespace {

constinit ExitHandler KeptExitProc = nullptr;

bool IsSlot(uint8_t slot) { return slot >= 1 && slot <= VectorSlotCount; }

void RestoreVectorsAtExit() {
  ExitProc = KeptExitProc;
  RestoreAllVectors();
}

}  // namespace

bool InstallVector(uint8_t intNo, uint8_t slot, FarPtr handler) {
  if (!IsSlot(slot) || VectorSlots[slot].InUse) return false;
  VectorSlot& s = VectorSlots[slot];
  s.IntNo = intNo;
  s.OldVector = DosGetVector(intNo);
  DosSetVector(intNo, handler);
  s.NewHandler = handler;
  s.InUse = 1;
  return true;
}

void RestoreVector(uint8_t slot) {
  if (!IsSlot(slot) || !VectorSlots[slot].InUse) return;
  VectorSlot& s = VectorSlots[slot];
  DosSetVector(s.IntNo, s.OldVector);
  // OldVector stays: a handler of ours that was interrupted by the popup
  // that unloads (a keyboard wait, say) still chains through it afterwards.
  s.InUse = 0;
}

void RestoreAllVectors() {
  for (uint8_t slot = VectorSlotCount; slot != 0; --slot) RestoreVector(slot);
}

#ifdef VUZ_TARGET_DOS
InstallerCode bool InstallHooks(const HookDefinition* hooks, uint8_t count) {
  for (uint8_t i = 0; i != count; ++i)
    if (!InstallVector(hooks[i].IntNo, hooks[i].Slot, OwnHandler(hooks[i].Handler))) return false;
  return true;
}
#endif

InstallerCode void VectorSlotsStartup() {
  for (VectorSlot& s : VectorSlots) s = VectorSlot{};
  KeptExitProc = ExitProc;
  ExitProc = RestoreVectorsAtExit;
}
