// When DOS can take an INT 21h call. DOS serves most functions on one of
// three stacks of its own, so a call that arrives while another is in
// progress may overwrite the stack the first one is using.
#pragma once
#include <stdint.h>

#include <string>

namespace testbed {

constexpr uint8_t LastDosFunction = 0x6C;

// 01h-0Ch, which DOS serves on its I/O stack.
constexpr bool IsConsoleFunction(uint8_t f) { return f >= 0x01 && f <= 0x0C; }

// The functions DOS serves on its I/O stack (the auxiliary stack while the
// critical-error byte is set): the console functions, and under DOS 2.x
// also 50h and 51h (set and get PSP).
constexpr bool UsesIoStack(uint8_t f, uint8_t major) {
  return IsConsoleFunction(f) || (major == 2 && (f == 0x50 || f == 0x51));
}

// What the DOS is doing when a call comes in.
struct DosBusyState {
  uint8_t Major = 5;             // the DOS version
  bool InDos = false;            // a call that raised InDOS is in progress
  bool IdleFromConsole = false;  // ... and it is a console function inside the INT 28h it issued
  bool CriticalError = false;    // an INT 24h handler is running
};

// Whether DOS `major` raises InDOS for `function`: all but those served on
// the caller's stack (33h, 62h, 64h, from DOS 3 on 50h and 51h, and every
// number above the last function, which the dispatcher answers before
// anything else).
bool RaisesInDos(uint8_t function, uint8_t major);

// Why a real DOS could not safely serve `function` now; empty when it can.
std::string ReentryViolation(uint8_t function, const DosBusyState& state);

}  // namespace testbed
