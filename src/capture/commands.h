// What the resident copy and VUZ.COM agree on: the name the copy registers
// under in the module chain and the numbers of its command entry's commands
// (AH), with the selectors of the monitor commands (AL).
#pragma once
#include <stdint.h>

#include "platform/cpu.h"
#include "platform/far_memory.h"
#include "platform/register_frame.h"

extern "C" {
// A length byte, then the characters: "VUZ". Defined in the resident part.
extern const uint8_t ModuleName[4];
}

#ifdef VUZ_TARGET_DOS
// ModuleName as FindModule and RegisterModule take it.
inline FarPtr ModuleNameAddress() { return MakeFarPtr(OwnSegment(), NearOffset(ModuleName)); }
#endif

namespace Command {

inline constexpr uint8_t ReadShowTime = 1;  // AL out
inline constexpr uint8_t SetShowTime = 2;   // AL in
inline constexpr uint8_t ReadShowDate = 5;
inline constexpr uint8_t SetShowDate = 6;
inline constexpr uint8_t ReadLogFileName = 7;  // DS:DX = 80-byte buffer, counted text out
inline constexpr uint8_t SetLogFileName = 8;   // DS:DX = counted text
inline constexpr uint8_t ReadRepeatLimit = 9;  // BX out
inline constexpr uint8_t SetRepeatLimit = 10;  // BX in
inline constexpr uint8_t ClearLog = 11;        // without tones
inline constexpr uint8_t Unload = 12;          // AL out: 1 removed, 0 refused; removed: DX:BX out, lines not written
inline constexpr uint8_t Answer = 13;          // AL out: 0
inline constexpr uint8_t SelectFunction = 14;  // AL = function number
inline constexpr uint8_t DeselectFunction = 15;
inline constexpr uint8_t ReadLoggable = 16;         // AL = function number in, the flag out
inline constexpr uint8_t ReadSelected = 17;
inline constexpr uint8_t ReadDefaultSelected = 18;
inline constexpr uint8_t ReadFunctionName = 19;     // AL = function, DS:DX = 80-byte buffer
inline constexpr uint8_t ReadShowInterruptNumber = 20;
inline constexpr uint8_t SetShowInterruptNumber = 21;
inline constexpr uint8_t ReadShowFunctionNumber = 22;
inline constexpr uint8_t SetShowFunctionNumber = 23;
inline constexpr uint8_t ReadShowFunctionNumberAgain = 24;  // the same as 22
inline constexpr uint8_t SetShowFunctionNumberAgain = 25;   // the same as 23
inline constexpr uint8_t ReadMonitor = 26;  // AL = selector in, the switch out
inline constexpr uint8_t SetMonitor = 27;   // AL = selector, BL = the switch
inline constexpr uint8_t ReadSoundOn = 28;
inline constexpr uint8_t SetSoundOn = 29;
inline constexpr uint8_t ReadReadWriteLogging = 30;
inline constexpr uint8_t SetReadWriteLogging = 31;
inline constexpr uint8_t ReadFailedCallLogging = 32;
inline constexpr uint8_t SetFailedCallLogging = 33;
inline constexpr uint8_t ReadLoggingOn = 34;  // AL out; only the L hotkey changes it
inline constexpr uint8_t ReadShowCaller = 35;   // the caller column
inline constexpr uint8_t SetShowCaller = 36;
inline constexpr uint8_t ReadShowProgram = 37;  // the program column
inline constexpr uint8_t SetShowProgram = 38;
inline constexpr uint8_t ReadOnlyFilter = 39;   // DS:DX = 80-byte buffer: the program's name, "+" after it
                                                // for the programs it starts too; empty: every program
inline constexpr uint8_t SetOnlyFilter = 40;    // DS:DX = counted text as 39 gives it, cut to 9 characters
inline constexpr uint8_t Watch = 41;      // AL = interrupt in, a WatchAnswer out
inline constexpr uint8_t Unwatch = 42;    // AL = interrupt in, a WatchAnswer out
inline constexpr uint8_t ReadWatch = 43;  // AL = watch 0 to 7 in; AL out 1 in use, BL its interrupt

// What the unload's last flush could not write to the log file.
inline uint32_t UnwrittenLines(const RegisterFrame& regs) { return static_cast<uint32_t>(regs.DX) << 16 | regs.BX; }

// The text buffer of commands 7, 19 and 39: a length byte and up to 79 characters.
inline constexpr uint8_t TextBufferSize = 80;

}  // namespace Command

// What Watch and Unwatch answer in AL.
enum class WatchAnswer : uint8_t {
  Done = 0,        // watched (or already so), or no longer watched
  NotAllowed = 1,  // Watch: an interrupt WatchRuleOf refuses, or a nil vector; Unwatch: not watched
  Full = 2,        // Watch: every watch slot in use
  Refused = 3,     // Unwatch: a later program has taken the vector over
};

// Whether an interrupt may be watched, and if not, why.
enum class WatchRule : uint8_t {
  Allowed,
  Hardware,     // 08h-0Fh, 70h-77h: hardware interrupts
  Handler,      // 1Bh, 1Ch, 22h-24h: handlers DOS and the BIOS call, not services
  NoReturn,     // 20h, 27h: they end the program
  Logged,       // 11h, 12h, 21h, 25h, 26h: logged already
  Idle,         // 28h: DOS idle, where the resident copy does its own work
};

constexpr WatchRule WatchRuleOf(uint8_t n) {
  if ((n >= 0x08 && n <= 0x0F) || (n >= 0x70 && n <= 0x77)) return WatchRule::Hardware;
  if (n == 0x1B || n == 0x1C || (n >= 0x22 && n <= 0x24)) return WatchRule::Handler;
  if (n == 0x20 || n == 0x27) return WatchRule::NoReturn;
  if (n == 0x11 || n == 0x12 || n == 0x21 || n == 0x25 || n == 0x26) return WatchRule::Logged;
  if (n == 0x28) return WatchRule::Idle;
  return WatchRule::Allowed;
}

// The selectors of ReadMonitor and SetMonitor: the numbers of the interrupts
// they stand for, in decimal.
namespace MonitorSelector {
inline constexpr uint8_t Int11 = 11;
inline constexpr uint8_t Int12 = 12;
inline constexpr uint8_t Int25 = 25;
inline constexpr uint8_t Int26 = 26;
}  // namespace MonitorSelector
