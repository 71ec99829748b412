// The watches: hooking and freeing their slots, and the line of a watched
// call, made on the logger's stack once the call has come back.
#include "monitors/watch.h"

#include "capture/dos_call_hook.h"
#include "capture/log_line.h"
#include "decode/value_format.h"
#include "monitors/monitors.h"
#include "monitors/watch_layout.h"
#include "platform/dos_services.h"
#include "resident/guard_flags.h"
#include "resident/psp_calls.h"
#include "resident/vector_slots.h"

static_assert(__builtin_offsetof(ResidentSettingsRecord, LoggingOn) == SETTINGS_LOGGING_ON);

constinit RegisterFrame WatchSent = {};

namespace {

FarPtr StubOf(uint8_t watch) {
  return MakeFarPtr(OwnSegment(), static_cast<uint16_t>(NearOffset(reinterpret_cast<const void*>(WatchStubs)) +
                                                        watch * WATCH_STUB_SIZE));
}

// The slot watching intNo, or 0.
uint8_t WatchSlotOf(uint8_t intNo) {
  for (uint8_t slot = WATCH_FIRST_SLOT; slot != WATCH_FIRST_SLOT + WatchCount; ++slot)
    if (VectorSlots[slot].InUse && VectorSlots[slot].IntNo == intNo) return slot;
  return 0;
}

// AX, BX, CX, DX, SI, DI, DS, ES: from the frame's AX downwards.
constexpr char RegisterNames[8][6] = {" AX=$", " BX=$", " CX=$", " DX=$", " SI=$", " DI=$", " DS=$", " ES=$"};

uint16_t RegisterOf(const RegisterFrame& frame, uint8_t i) {
  return reinterpret_cast<const uint16_t*>(&frame)[FRAME_AX / 2 - i];
}

// Before the handler: the registers sent are kept, and the program's end
// inside the handler (a driver that ends it, a Ctrl-C while it waits)
// frees the logger as for a DOS call. The current PSP is read without DOS
// where DOS keeps it in its data area: the call may come from inside DOS.
InterruptResult StartWatchedCall(RegisterFrame& sent) {
  WatchSent = sent;
  GuardTerminate(ReadCurrentPsp());
  return InterruptResult::Return;
}

// "Int $33 AX=$0003" as the Operation, then the BX, CX and DX sent, " ->",
// and the registers that changed, CF and ZF when set on return: items 0 to
// 3 are the registers sent, 4 to 11 those returned. The frame holds what
// the handler returned; it goes back to the caller unchanged.
InterruptResult LogWatchedCall(RegisterFrame& returned) {
  ReleaseTerminate();
  if (!MayLog(returned, 1)) return InterruptResult::Return;
  const uint8_t watch = static_cast<uint8_t>(
      static_cast<uint16_t>(WatchStub - WATCH_STUB_JUMP - NearOffset(reinterpret_cast<const void*>(WatchStubs))) / WATCH_STUB_SIZE);
  const uint8_t intNo = VectorSlots[WATCH_FIRST_SLOT + watch].IntNo;
  LogLineRecord record;
  CountedText& line = record.Text;
  AppendText(line, "Int $");
  Hex2(line, intNo);
  for (uint8_t item = 0; item != 12; ++item) {
    if (item == 1) FitToWidth(line, 19);  // the Information column's blank comes with BX
    if (item == 4) AppendText(line, " ->");
    const uint8_t i = item < 4 ? item : static_cast<uint8_t>(item - 4);
    const uint16_t value = RegisterOf(item < 4 ? WatchSent : returned, i);
    if (item >= 4 && value == RegisterOf(WatchSent, i)) continue;
    AppendText(line, RegisterNames[i]);
    Hex4(line, value);
  }
  if (returned.Flags & CarryFlag) AppendText(line, " CF");
  if (returned.Flags & ZeroFlag) AppendText(line, " ZF");
  AppendMonitorLine(record, intNo, WatchSent.AH);
  return InterruptResult::Return;
}

// A vector without a handler stays so: a watch there would tell programs
// that look at the vector that a driver is installed, and then jump to nil.
WatchAnswer Watch(uint8_t intNo) {
  if (WatchRuleOf(intNo) != WatchRule::Allowed) return WatchAnswer::NotAllowed;
  if (WatchSlotOf(intNo) != 0) return WatchAnswer::Done;
  if (IsNil(DosGetVector(intNo))) return WatchAnswer::NotAllowed;
  for (uint8_t watch = 0; watch != WatchCount; ++watch)
    if (InstallVector(intNo, static_cast<uint8_t>(WATCH_FIRST_SLOT + watch), StubOf(watch))) return WatchAnswer::Done;
  return WatchAnswer::Full;
}

WatchAnswer Unwatch(uint8_t intNo) {
  const uint8_t slot = WatchSlotOf(intNo);
  if (slot == 0) return WatchAnswer::NotAllowed;
  if (!SameFarPtr(DosGetVector(intNo), VectorSlots[slot].NewHandler)) return WatchAnswer::Refused;
  RestoreVector(slot);
  return WatchAnswer::Done;
}

}  // namespace

void WatchCommand(RegisterFrame& frame, uint8_t) { frame.AL = static_cast<uint8_t>(Watch(frame.AL)); }

void UnwatchCommand(RegisterFrame& frame, uint8_t) { frame.AL = static_cast<uint8_t>(Unwatch(frame.AL)); }

void ReadWatchCommand(RegisterFrame& frame, uint8_t) {
  const VectorSlot& slot = VectorSlots[WATCH_FIRST_SLOT + (frame.AL & (WatchCount - 1))];
  frame.AL = slot.InUse;
  frame.BL = slot.IntNo;
}

extern "C" {
// InsideLogger is clear when the hook enters them, the entry point raises it
// meanwhile; the hook holds it from the one to the other.
constinit InterruptEntryPoint WatchCallPoint{&StartWatchedCall, LoggerStack + LoggerStackSize, &GuardFlags.InsideLogger, nullptr};
constinit InterruptEntryPoint WatchLinePoint{&LogWatchedCall, LoggerStack + LoggerStackSize, &GuardFlags.InsideLogger, nullptr};
}
