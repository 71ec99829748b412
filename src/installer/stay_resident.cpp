// Staying resident, and the manager's exit handler put in place.
#include "installer/stay_resident.h"

#include "installer/manager_install.h"
#include "installer/upper_memory.h"
#include "platform/cpu.h"
#include "platform/data_areas.h"
#include "platform/dos_services.h"
#include "platform/exit_chain.h"
#include "resident/manager_state.h"
#include "resident/module_chain.h"
#include "resident/popups.h"
#include "resident/residency.h"
#include "resident/upper_block.h"

extern "C" char _resident_end[];

namespace {

constexpr uint16_t PspParagraphs = 16;

ExitHandler ManagerKeptExitProc = nullptr;  // the head ManagerExitProc took the place of

// The program ends without staying resident (a resident copy never runs
// the exit chain): out of the module chain, no popups.
void ManagerExitProc() {
  ExitProc = ManagerKeptExitProc;
  UnregisterModule();
  DisablePopups();
}

}  // namespace

uint16_t MinResidentParagraphs() { return static_cast<uint16_t>((NearOffset(_resident_end) + 15) / 16); }

uint16_t MaxResidentParagraphs() {
  return static_cast<uint16_t>(PeekWord(PspAddress(ProgramPsp, PspField::MemoryTop)) - ProgramPsp);
}

void StayResident(uint16_t paragraphs, uint8_t exitCode) {
  if (ResidentConflict) return;
  if (paragraphs < MinResidentParagraphs() || paragraphs > MaxResidentParagraphs()) return;
  const uint16_t upper = AllocateUpperBlock(paragraphs);
  IsResident = 1;
  if (upper != 0) MoveResidentPart(upper, paragraphs);
  // Moved, the copy keeps only its PSP low: DOS ends the program through it,
  // and it holds the handles of the log file while a popup makes it current.
  DosKeepProcess(upper != 0 ? PspParagraphs : paragraphs, exitCode);
  if (upper != 0) {
    UndoMove(upper);
    FreeUpperBlock(upper);
  }
  IsResident = 0;
}

void RegisterManagerExitProc() {
  ManagerKeptExitProc = ExitProc;
  ExitProc = ManagerExitProc;
}
