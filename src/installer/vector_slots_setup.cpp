// Taking vectors over through the slots, and the table's start-up.
#include "installer/vector_slots_setup.h"

#include "platform/dos_services.h"
#include "platform/exit_chain.h"

namespace {

ExitHandler VectorsKeptExitProc = nullptr;  // the head RestoreVectorsAtExit took the place of

// The program's hooks put back when it ends without staying resident.
void RestoreVectorsAtExit() {
  ExitProc = VectorsKeptExitProc;
  RestoreAllVectors();
}

}  // namespace

bool InstallHooks(const HookDefinition* hooks, uint8_t count) {
  for (uint8_t i = 0; i != count; ++i)
    if (!InstallVector(hooks[i].IntNo, hooks[i].Slot, OwnHandler(hooks[i].Handler))) return false;
  return true;
}

void VectorSlotsStartup() {
  for (VectorSlot& s : VectorSlots) s = VectorSlot{};
  VectorsKeptExitProc = ExitProc;
  ExitProc = RestoreVectorsAtExit;
}
