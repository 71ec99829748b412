// DOS functions told by the name in their Operation column, for lines that
// do not show the function number, and the name a failure mark covers.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The column the resident program marks a failed call in: the ninth
// character of the body.
constexpr std::size_t FailureMarkColumn = 8;

struct DosFunction {
  uint8_t Function;
  std::string Name;  // as the resident program names it, without trailing blanks
};

// The DOS function whose name the trimmed Operation text is, the failure mark
// in it matching any character; nothing for a text that names none.
std::optional<DosFunction> FindDosFunction(std::string_view operation);
