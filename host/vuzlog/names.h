// Names the resident copy has no room for, added on the host: DOS error
// names after "Error N", and the function names of the watched interrupts
// that the log shows only by number.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "log_parser.h"

// The extended error's name, e.g. "file not found" for 2.
std::optional<std::string_view> ErrorName(unsigned code);

// The name of a common function of INT 10h, 13h, 15h, 16h, 1Ah, 2Fh, 33h or
// 67h, at most 19 characters, by AX (or by AH alone where AL is an argument).
std::optional<std::string_view> InterruptFunctionName(uint8_t interrupt, uint16_t ax);

// The line of a record with those names in: a generic Operation text replaced
// by the function's name, the error's name in parentheses after "Error N".
// Columns after the Information column keep their places while its padding
// has room.
std::string LineWithNames(const LogRecord& record);
