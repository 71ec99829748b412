// Guest program WAIT.COM: idles, with interrupts enabled and outside DOS,
// for the number of timer ticks its command line gives (18 without one),
// so that a resident program's timer-driven work gets done meanwhile.
#include "command_number.h"
#include "idle.h"
#include "platform/exit_chain.h"

extern "C" [[noreturn]] void ProgramMain() {
  const uint16_t ticks = CommandLineNumber();
  IdleTicks(ticks != 0 ? ticks : 18);
  Halt(0);
}
