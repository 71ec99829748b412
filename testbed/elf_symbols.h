// The symbol table of a program's ELF: names and their offsets in the
// program's segment.
#pragma once
#include <stdint.h>

#include <map>
#include <optional>
#include <string>

namespace testbed {

class ElfSymbols {
 public:
  ElfSymbols() = default;
  // Reads the symbols of a 32-bit ELF file; an unreadable file gives none.
  explicit ElfSymbols(const std::string& path);

  std::optional<uint32_t> Find(const std::string& name) const;
  bool Empty() const { return symbols_.empty(); }

 private:
  std::map<std::string, uint32_t> symbols_;
};

}  // namespace testbed
