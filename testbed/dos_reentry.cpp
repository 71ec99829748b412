// When DOS can take an INT 21h call.
#include "testbed/dos_reentry.h"

namespace testbed {
namespace {

constexpr uint8_t GetExtendedError = 0x59;

}  // namespace

bool RaisesInDos(uint8_t f) {
  return f != 0x33 && f != 0x50 && f != 0x51 && f != 0x62 && f != 0x64 && f <= LastDosFunction;
}

// A console function waiting for a key issues INT 28h from the I/O stack:
// its handler may use the disk stack (above 0Ch) and the auxiliary stack
// (59h), not the I/O stack again. An INT 24h handler runs while the failing
// call holds the disk stack: only the console functions (then on the
// auxiliary stack) and 59h are safe.
std::string ReentryViolation(uint8_t f, const DosBusyState& state) {
  if (!RaisesInDos(f)) return "";
  if (state.CriticalError && !IsConsoleFunction(f) && f != GetExtendedError) {
    return "called from a critical-error handler";
  }
  if (state.InDos && !(state.IdleFromConsole && f > 0x0C)) {
    return state.IdleFromConsole ? "called from INT 28h" : "re-entered while InDOS is set";
  }
  return "";
}

}  // namespace testbed
