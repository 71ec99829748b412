// What a call line says: which interrupt and function, by what name, what was
// sent and returned, and whether the call failed, whichever columns it shows.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "log_parser.h"

struct CallLine {
  uint8_t Interrupt = 0x21;
  std::optional<uint8_t> Function;  // from the Fn# column, or told by the name
  std::string Operation;            // trimmed; a failed call's mark replaced where the name is known
  std::string Information;
  bool Failed = false;
};

CallLine ReadCall(const LogRecord& record);

// "Int $NN AX=$XXXX" in the Operation column: lines of watched interrupts
// whose functions the resident program does not name.
struct GenericOperation {
  uint8_t Interrupt;
  uint16_t Ax;
};
std::optional<GenericOperation> ReadGenericOperation(const std::string& operation);

// "Error N" in the Information column, N the DOS error code.
std::optional<unsigned> ErrorCode(const std::string& information);
