// Running a dispatched popup. RunPendingPopup has come in through the entry
// path onto the popup's stack; here the routine is called, for a popup that waits for
// DOS inside a DOS context: the program's own PSP and DTA, Ctrl-Break off,
// critical errors failing the call instead of reaching the interrupted
// program, and everything put back afterwards, DOS's extended error too.
#include "resident/popup_run.h"

#include "platform/cpu.h"
#include "platform/dos_services.h"
#include "platform/far_memory.h"
#include "platform/int_call.h"
#include "resident/guard_flags.h"
#include "resident/manager_state.h"
#include "resident/psp_calls.h"
#include "resident/vector_slots.h"

extern "C" {
constinit FarPtr ForegroundVectors[4] = {};
constinit uint8_t PopupErrorCode = 0;
extern uint32_t PopupExitSP;
void CallPopupRoutine(PopupRoutine routine, RegisterFrame& interrupted);
void PopupDosGate();
void PopupCriticalError();
void IgnoreBreak();
}

namespace {

constexpr uint8_t ForegroundNumbers[4] = {0x1B, 0x21, 0x23, 0x24};
static_assert(ForegroundNumbers[FOREGROUND_DOS / sizeof(FarPtr)] == 0x21);
// What a DOS context puts on those vectors, in the same order.
void (*const ContextHandlers[4])() = {IgnoreBreak, PopupDosGate, IgnoreBreak, PopupCriticalError};

// The saved state of the interrupted program; DOS contexts do not nest.
struct SavedDosState {
  uint8_t Break;
  uint16_t Psp;
  FarPtr Dta;
  DosErrorState Error;  // the program's 59h must not tell of the popup's calls
};
constinit SavedDosState Saved{};

// 59h and 5D0Ah: from DOS 3.10 on.
bool KeepsExtendedError() { return DosVersion >= 0x030A; }

void SetBusy(uint16_t bit) {
  const InterruptsOff off;
  BusyFlags |= bit;
}

void ClearBusy(uint16_t bit) {
  const InterruptsOff off;
  BusyFlags &= static_cast<uint16_t>(~bit);
}

void Mouse(uint16_t function) {
  if (!MousePresent) return;
  RegisterFrame regs = ServiceFrame(function);
  OwnIntCall(0x33, regs);
}

int ForegroundIndex(uint8_t intNo) {
  for (int i = 0; i != 4; ++i)
    if (ForegroundNumbers[i] == intNo) return i;
  return -1;
}

// Keeps the vectors of ForegroundNumbers from `first` on in `kept` and puts
// the ContextHandlers on them. Each is kept just before it is set:
// from 21h on, our own calls pass through PopupDosGate, which goes on to the
// kept vector.
void TakeOverVectors(int first, FarPtr* kept) {
  for (int i = first; i != 4; ++i) {
    *kept++ = DosGetVector(ForegroundNumbers[i]);
    DosSetVector(ForegroundNumbers[i], OwnHandler(ContextHandlers[i]));
  }
}

// The DOS context's set-up and tear-down are calls of their own, so that
// their temporaries are off the stack while the routine runs.
__attribute__((noinline)) void EnterDosContext() {
  SetBusy(BUSY_DOS_SWITCH);
  DosContextActive = 1;
  DispatchEnabled = 1;
  GuardFlags.ManagerDosBusy = 1;
  if (KeepsExtendedError()) DosSaveExtendedError(Saved.Error);
  Saved.Break = DosGetBreak();
  DosSetBreak(0);
  TakeOverVectors(0, ForegroundVectors);
  Saved.Dta = DosGetDta();
  DosSetDta(ProgramDta);
  Saved.Psp = GetPspAnyTime();
  SetPspAnyTime(ProgramPsp);
  ClearBusy(BUSY_DOS_SWITCH);
}

__attribute__((noinline)) void LeaveDosContext() {
  SetBusy(BUSY_DOS_SWITCH);
  SetPspAnyTime(Saved.Psp);
  DosSetDta(Saved.Dta);
  for (int i = 0; i != 4; ++i) DosSetVector(ForegroundNumbers[i], ForegroundVectors[i]);
  DosSetBreak(Saved.Break);
  if (KeepsExtendedError()) DosRestoreExtendedError(Saved.Error, Saved.Psp);
  GuardFlags.ManagerDosBusy = 0;
  DosContextActive = 0;
  ClearBusy(BUSY_DOS_SWITCH);
}

}  // namespace

// INT 23h and 24h, the last two of ForegroundNumbers.
ShieldFromTermination::ShieldFromTermination() : kept_{} { TakeOverVectors(2, kept_); }

ShieldFromTermination::~ShieldFromTermination() {
  DosSetVector(0x24, kept_[1]);
  DosSetVector(0x23, kept_[0]);
}

// The handler of every PopupStarts entry, on the popup's stack with
// interrupts disabled: PendingPopup is the claimed popup, and stays so
// while dispatches are disabled.
InterruptResult RunPopupBody(RegisterFrame& interrupted) {
  PopupEntry& entry = PopupTable[PendingPopup - 1];
  EnableInterrupts();
  Mouse(0x0002);  // hide the cursor
  const bool ownContext = UseDosContext;
  if (ownContext) {
    EnterDosContext();
  } else {
    DispatchEnabled = 1;
  }
  CallPopupRoutine(entry.Routine, interrupted);
  if (ownContext) LeaveDosContext();
  Mouse(0x0001);  // show it again
  entry.Requested = 0;
  return InterruptResult::Return;
}

FarPtr GetForegroundVector(uint8_t intNo) {
  const int i = ForegroundIndex(intNo);
  return i < 0 ? FarPtr{0, 0} : ForegroundVectors[i];
}

void SetForegroundVector(uint8_t intNo, FarPtr vector) {
  const int i = ForegroundIndex(intNo);
  if (i >= 0) ForegroundVectors[i] = vector;
}

bool InsidePopup() { return PopupExitSP != 0; }
