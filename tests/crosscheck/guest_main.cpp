// The 16-bit cross-check program: runs the shared case tables in the real
// target and writes one result line per case to standard output.
#include "cases/case_runner.h"
#include "platform/cpu.h"
#include "platform/dos_services.h"
#include "platform/exit_chain.h"
#include "resident/manager_state.h"
#include "resident/vector_slots.h"
#include "shared/console.h"

// Read by the INT 21h handler in fake_clock.S.
extern "C" {
constinit FarPtr GuestPreviousDos = {0, 0};
constinit uint16_t FakeTimeCX = TestClock.TimeCX;
constinit uint16_t FakeTimeDX = TestClock.TimeDX;
constinit uint16_t FakeDateCX = TestClock.DateCX;
constinit uint16_t FakeDateDX = TestClock.DateDX;
constinit uint8_t FakeDateAL = TestClock.DateAL;
void FakeClockHook();
void FakePreviousDos();
}

namespace {

constexpr FarPtr DosVector = {0x21 * 4, 0};
constinit uint8_t Scratch[ScratchSize] = {};

void SetDosVector(FarPtr handler) {
  const uint16_t flags = SaveFlagsAndDisableInterrupts();
  PokeWord(DosVector, handler.Offset);
  PokeWord(FarAdvance(DosVector, 2), handler.Segment);
  RestoreFlags(flags);
}

}  // namespace

extern "C" [[noreturn]] void ProgramMain() {
  InDosFlag = DosInDosAddress();  // the clock columns read DOS's clock while it is free
  CriticalErrorFlag = InDosFlag;
  GuestPreviousDos = PeekFarPtr(DosVector);
  SetDosVector(OwnHandler(FakeClockHook));
  PreviousDosVector() = OwnHandler(FakePreviousDos);
  WriteCaseResults(WriteText, MakeFarPtr(OwnSegment(), NearOffset(Scratch)));
  SetDosVector(GuestPreviousDos);
  Halt(0);
}
