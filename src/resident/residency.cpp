// Staying resident, the unload check and unloading.
#include "resident/residency.h"

#include "platform/dos_services.h"
#include "platform/exit_chain.h"
#include "platform/sections.h"
#include "resident/manager_state.h"
#include "resident/module_chain.h"
#include "resident/popup_run.h"
#include "resident/popups.h"
#include "resident/vector_slots.h"

extern "C" char _resident_end[];

namespace {

constexpr uint16_t PspMemoryTop = 0x0002;
constexpr uint16_t PspEnvironment = 0x002C;
constexpr uint8_t HandlesClosed = 20;

}  // namespace

InstallerCode uint16_t MinResidentParagraphs() { return static_cast<uint16_t>((NearOffset(_resident_end) + 15) / 16); }

InstallerCode uint16_t MaxResidentParagraphs() {
  return static_cast<uint16_t>(PeekWord(MakeFarPtr(ProgramPsp, PspMemoryTop)) - ProgramPsp);
}

InstallerCode void StayResident(uint16_t paragraphs, uint8_t exitCode) {
  if (ResidentConflict) return;
  if (paragraphs < MinResidentParagraphs() || paragraphs > MaxResidentParagraphs()) return;
  IsResident = 1;
  DosKeepProcess(paragraphs, exitCode);
  IsResident = 0;
}

bool CanUnload() {
  if (!IsResident) return false;
  uint8_t accepted[VectorSlotCount];  // interrupt numbers whose latest hook owns the vector
  uint8_t acceptedCount = 0;
  for (uint8_t slot = VectorSlotCount; slot != 0; --slot) {
    const VectorSlot& s = VectorSlots[slot];
    if (!s.InUse) continue;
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
  DosFreeMemory(PeekWord(MakeFarPtr(ProgramPsp, PspEnvironment)));
  DosFreeMemory(ProgramPsp);
}

namespace {
constinit ExitHandler KeptExitProc = nullptr;
}

void ManagerExitProc() {
  ExitProc = KeptExitProc;
  UnregisterModule();
  DisablePopups();
  if (!IsResident) return;
  // A resident copy halted inside a popup: out of memory if it can, and
  // back to the interrupted program, never to DOS's program end.
  Unload();
  if (InsidePopup()) AbandonPopup();
}

InstallerCode void RegisterManagerExitProc() {
  KeptExitProc = ExitProc;
  ExitProc = ManagerExitProc;
}
