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
  uint8_t bits = FunctionOptions.Selected.Bits[index] & FunctionOptions.Loggable.Bits[index];
  const uint8_t readWrite = index == ReadByte ? ReadBit : index == WriteByte ? WriteBit : 0;
  bits = static_cast<uint8_t>((bits & ~readWrite) | (ResidentSettings.ReadWriteLogging ? readWrite : 0));
  return ResidentSettings.LoggingOn ? bits : 0;
}

}  // namespace

void UpdateLoggedFunctions() {
  for (uint8_t index = 0; index != sizeof LoggedFunctions; ++index) LoggedFunctions[index] = LoggedBits(index);
}
