// The resident program's own name table, read backwards.
#include "dos_functions.h"

#include <unordered_map>

#include "decode/function_names.h"

namespace {

std::string Trimmed(std::string name) {
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

// The name fitted to the Operation column with the failure mark in it.
std::string WithMark(std::string name) {
  name.resize(OperationColumnWidth, ' ');
  name[FailureMarkColumn] = '*';
  return Trimmed(name);
}

std::string Name(int function, int subfunction) {
  FixedText<MaxFunctionNameLength> name;
  FunctionName(name, static_cast<uint8_t>(function), static_cast<int16_t>(subfunction));
  return Trimmed(std::string(name.Chars(), name.Length));
}

// Every name of every function and subfunction, by its text with the mark.
const std::unordered_map<std::string, DosFunction>& NamesByMarkedText() {
  static const auto names = [] {
    std::unordered_map<std::string, DosFunction> map;
    for (int function = 0; function != 256; ++function) {
      // A function whose names depend on the subfunction has a general name
      // of its own; any other gives one name for all.
      const bool bySubfunction = Name(function, NoSubfunction) != Name(function, 0);
      for (int sub = NoSubfunction; sub != (bySubfunction ? 256 : 0); ++sub) {
        std::string text = Name(function, sub);
        map.try_emplace(WithMark(text), DosFunction{static_cast<uint8_t>(function), text});
      }
    }
    return map;
  }();
  return names;
}

}  // namespace

std::optional<DosFunction> FindDosFunction(std::string_view operation) {
  const auto& names = NamesByMarkedText();
  const auto found = names.find(WithMark(std::string(operation)));
  if (found == names.end()) return std::nullopt;
  return found->second;
}
