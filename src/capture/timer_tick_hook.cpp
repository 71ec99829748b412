// The flush request of the INT 1Ch hook (timer_tick_hook.S).
#include "capture/log_file.h"
#include "capture/log_line.h"
#include "platform/interrupt_entry.h"
#include "resident/popups.h"

namespace {

// The end of a line a full disk cut, alone in the buffer, waits for the
// next lines: no flush tries the disk at every tick meanwhile.
InterruptResult RequestFlush(RegisterFrame&) {
  if (LogBuffer.NextFree - 1 != FoldState.CutLineEnd) RequestPopup(FlushPopupNo, FlushRequestTicks);
  return InterruptResult::Return;
}

}  // namespace

extern "C" {
constinit InterruptEntryPoint FlushRequestPoint{&RequestFlush, RequestStack + RequestStackSize, &RequestBusy, nullptr};
void TimerTickHook();
}
