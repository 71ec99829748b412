// The flush request of the INT 1Ch hook (timer_tick_hook.S).
#include "capture/log_file.h"
#include "platform/interrupt_entry.h"
#include "resident/popups.h"

namespace {

InterruptResult RequestFlush(RegisterFrame&) {
  RequestPopup(FlushPopupNo, FlushRequestTicks);
  return InterruptResult::Return;
}

}  // namespace

extern "C" {
constinit InterruptEntryPoint FlushRequestPoint{&RequestFlush, RequestStack + RequestStackSize, &RequestBusy, nullptr};
void TimerTickHook();
}
