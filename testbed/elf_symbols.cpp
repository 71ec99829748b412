// The symbol table of an ELF32 file, read by the ELF reader of the build's
// resident check.
#include "testbed/elf_symbols.h"

#include <stdexcept>

#include "cmake/resident_check/elf_image.h"

namespace testbed {

ElfSymbols::ElfSymbols(const std::string& path) {
  try {
    const ElfImage elf(path);
    for (const auto& symbol : elf.Symbols())
      if (!symbol.Name.empty()) symbols_[symbol.Name] = ElfSymbol{symbol.Entry.st_value, symbol.Entry.st_size};
  } catch (const std::runtime_error&) {
    // not a readable ELF32 file: no symbols
  }
}

std::optional<ElfSymbol> ElfSymbols::Find(const std::string& name) const {
  auto it = symbols_.find(name);
  if (it == symbols_.end()) return std::nullopt;
  return it->second;
}

}  // namespace testbed
