// When DOS can take an INT 21h call.
#include "testbed/dos_reentry.h"

namespace testbed {
namespace {

constexpr uint8_t GetExtendedError = 0x59;

}  // namespace

bool RaisesInDos(uint8_t f, uint8_t major) {
  if (f == 0x50 || f == 0x51) return major == 2;
  return f != 0x33 && f != 0x62 && f != 0x64 && f <= LastDosFunction;
}

// A console function waiting for a key issues INT 28h from the I/O stack:
// its handler may use the disk stack (above 0Ch) and the auxiliary stack
// (59h), not the I/O stack again. An INT 24h handler runs while the failing
// call holds the disk stack: only the console functions (then on the
// auxiliary stack) and 59h are safe. DOS 2.x serves 50h and 51h on the I/O
// stack too, and so on the auxiliary one while the critical-error byte is
// set, whoever set it.
std::string ReentryViolation(uint8_t f, const DosBusyState& state) {
  if (!RaisesInDos(f, state.Major)) return "";
  const bool ioStack = UsesIoStack(f, state.Major);
  if (ioStack && !IsConsoleFunction(f) && state.CriticalError) return "";
  if (state.CriticalError && !ioStack && f != GetExtendedError) {
    return "called from a critical-error handler";
  }
  if (state.InDos && !(state.IdleFromConsole && f > 0x0C && !ioStack)) {
    return state.IdleFromConsole ? "called from INT 28h" : "re-entered while InDOS is set";
  }
  return "";
}

}  // namespace testbed
