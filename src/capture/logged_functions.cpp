// The bit table DosCallHook reads, kept by its one owner.
#include "capture/logged_functions.h"

#include "capture/function_options.h"
#include "capture/resident_settings.h"

constinit uint8_t LoggedFunctions[32] = {};

namespace {

// 3Fh (read) is bit 7 of byte 7, 40h (write) bit 0 of byte 8.
constexpr uint8_t ReadByte = 0x3F / 8;
constexpr uint8_t WriteByte = 0x40 / 8;
constexpr uint8_t ReadBit = 1 << 0x3F % 8;
constexpr uint8_t WriteBit = 1 << 0x40 % 8;

// One byte of the table: eight functions at once.
uint8_t LoggedBits(uint8_t index) {
  if (!ResidentSettings.LoggingOn) return 0;
  uint8_t bits = FunctionOptions.Selected.Bits[index] & FunctionOptions.Loggable.Bits[index];
  const uint8_t readWrite = index == ReadByte ? ReadBit : index == WriteByte ? WriteBit : 0;
  if (readWrite != 0) bits = ResidentSettings.ReadWriteLogging ? bits | readWrite : bits & ~readWrite;
  return bits;
}

}  // namespace

void UpdateLoggedFunctions() {
  for (uint8_t index = 0; index != sizeof LoggedFunctions; ++index) LoggedFunctions[index] = LoggedBits(index);
}
