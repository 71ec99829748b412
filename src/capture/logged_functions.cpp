// The bit table DosCallHook reads, kept by its one owner.
#include "capture/logged_functions.h"

#include "capture/function_options.h"
#include "capture/resident_settings.h"

constinit uint8_t LoggedFunctions[32] = {};

namespace {

bool Logged(uint8_t function) {
  if (!ResidentSettings.LoggingOn) return false;
  if (function == 0x3F || function == 0x40) return ResidentSettings.ReadWriteLogging;
  const FunctionOption& option = FunctionOptions[function];
  return option.Selected && option.Loggable;
}

}  // namespace

void UpdateLoggedFunction(uint8_t function) {
  uint8_t& bits = LoggedFunctions[function / 8];
  const uint8_t mask = static_cast<uint8_t>(1 << function % 8);
  bits = Logged(function) ? bits | mask : bits & ~mask;
}

void UpdateLoggedFunctions() {
  uint8_t function = 0;
  do UpdateLoggedFunction(function);
  while (++function != 0);
}
