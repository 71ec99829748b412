// VUZ.COM's exit codes, as IF ERRORLEVEL sees them.
#pragma once
#include <stdint.h>

namespace ExitCodes {
inline constexpr uint8_t Done = 0;
inline constexpr uint8_t NotResident = 1;  // no VUZ-TSR in memory
inline constexpr uint8_t BadArgument = 2;  // nothing was changed
inline constexpr uint8_t Refused = 3;      // the unload or an unwatch was refused
}  // namespace ExitCodes
