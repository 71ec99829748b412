// The flush request of the INT 1Ch hook (timer_tick_hook.S).
#include "capture/log_file.h"
#include "platform/interrupt_entry.h"
#include "platform/sections.h"
#include "resident/popups.h"

namespace {

ResidentStack char RequestStack[128];
constinit uint8_t RequestBusy = 0;

InterruptResult RequestFlush(RegisterFrame&) {
  RequestPopup(FlushPopupNo, FlushRequestTicks);
  return InterruptResult::Return;
}

}  // namespace

extern "C" {
constinit InterruptEntryPoint FlushRequestPoint{&RequestFlush, RequestStack + sizeof RequestStack, &RequestBusy, nullptr};
void TimerTickHook();
}
