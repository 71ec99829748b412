// Staying resident, and the manager's exit handler put in place.
#include "installer/stay_resident.h"

#include "installer/manager_install.h"
#include "platform/cpu.h"
#include "platform/data_areas.h"
#include "platform/dos_services.h"
#include "resident/manager_state.h"
#include "resident/residency.h"

extern "C" char _resident_end[];

uint16_t MinResidentParagraphs() { return static_cast<uint16_t>((NearOffset(_resident_end) + 15) / 16); }

uint16_t MaxResidentParagraphs() {
  return static_cast<uint16_t>(PeekWord(PspAddress(ProgramPsp, PspField::MemoryTop)) - ProgramPsp);
}

void StayResident(uint16_t paragraphs, uint8_t exitCode) {
  if (ResidentConflict) return;
  if (paragraphs < MinResidentParagraphs() || paragraphs > MaxResidentParagraphs()) return;
  IsResident = 1;
  DosKeepProcess(paragraphs, exitCode);
  IsResident = 0;
}

void RegisterManagerExitProc() {
  ManagerKeptExitProc = ExitProc;
  ExitProc = ManagerExitProc;
}
