// The unload check and unloading.
#include "resident/residency.h"

#include "platform/data_areas.h"
#include "platform/dos_services.h"
#include "resident/manager_state.h"
#include "resident/module_chain.h"
#include "resident/popups.h"
#include "resident/upper_block.h"
#include "resident/vector_slots.h"

namespace {
constexpr uint8_t HandlesClosed = 20;
}

bool CanUnload() {
  if (!IsResident) return false;
  uint8_t accepted[VectorSlotCount];  // interrupt numbers whose latest hook owns the vector
  uint8_t acceptedCount = 0;
  for (uint8_t slot = VectorSlotCount; slot != 0; --slot) {
    const VectorSlot& s = VectorSlots[slot];
    if (!s.InUse) continue;
    // INT 05h may have been taken over: putting the vector back then only
    // bypasses the later program's print screen, as nothing calls that
    // program any more, while refusing would keep the copy in memory for good.
    bool ok = s.IntNo == 0x05 || SameFarPtr(DosGetVector(s.IntNo), s.NewHandler);
    for (uint8_t i = 0; i != acceptedCount && !ok; ++i) ok = accepted[i] == s.IntNo;
    if (!ok) return false;
    accepted[acceptedCount++] = s.IntNo;
  }
  return true;
}

bool Unload() {
  if (!CanUnload()) return false;
  LeaveMemory();
  return true;
}

void LeaveMemory() {
  DisablePopups();
  ManagerInstalled = 0;
  RestoreAllVectors();
  UnregisterModule();
  for (uint8_t handle = 0; handle != HandlesClosed; ++handle) DosCloseFile(handle);
  DosFreeMemory(PeekWord(PspAddress(ProgramPsp, PspField::Environment)));
  DosFreeMemory(ProgramPsp);
  // Moved into upper memory at installation: that block is ours too.
  if (OwnSegment() != ProgramPsp) FreeUpperBlock(OwnSegment());
}

