// The symbol table of a program's ELF: names, their offsets in the
// program's segment and the sizes of the objects they name.
#pragma once
#include <stdint.h>

#include <map>
#include <optional>
#include <string>

namespace testbed {

struct ElfSymbol {
  uint32_t Value = 0;
  uint32_t Size = 0;  // bytes of the object or function; 0 when the ELF gives none
};

class ElfSymbols {
 public:
  ElfSymbols() = default;
  // Reads the symbols of a 32-bit ELF file; an unreadable file gives none.
  explicit ElfSymbols(const std::string& path);

  std::optional<ElfSymbol> Find(const std::string& name) const;
  bool Empty() const { return symbols_.empty(); }
  const std::map<std::string, ElfSymbol>& All() const { return symbols_; }

 private:
  std::map<std::string, ElfSymbol> symbols_;
};

}  // namespace testbed
