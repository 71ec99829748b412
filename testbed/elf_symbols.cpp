// Reading the symbol table of an ELF32 file.
#include "testbed/elf_symbols.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace testbed {

ElfSymbols::ElfSymbols(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (data.size() < sizeof(Elf32_Ehdr) || std::memcmp(data.data(), ELFMAG, SELFMAG) != 0 ||
      data[EI_CLASS] != ELFCLASS32)
    return;
  Elf32_Ehdr header;
  std::memcpy(&header, data.data(), sizeof header);
  auto section = [&](size_t index) {
    Elf32_Shdr s{};
    size_t at = header.e_shoff + index * header.e_shentsize;
    if (at + sizeof s <= data.size()) std::memcpy(&s, data.data() + at, sizeof s);
    return s;
  };
  for (size_t i = 0; i < header.e_shnum; ++i) {
    Elf32_Shdr table = section(i);
    if (table.sh_type != SHT_SYMTAB) continue;
    Elf32_Shdr strings = section(table.sh_link);
    for (size_t at = table.sh_offset; at + sizeof(Elf32_Sym) <= table.sh_offset + table.sh_size; at += sizeof(Elf32_Sym)) {
      Elf32_Sym symbol;
      if (at + sizeof symbol > data.size()) break;
      std::memcpy(&symbol, data.data() + at, sizeof symbol);
      size_t nameAt = strings.sh_offset + symbol.st_name;
      if (symbol.st_name == 0 || nameAt >= data.size()) continue;
      symbols_[std::string(data.data() + nameAt)] = ElfSymbol{symbol.st_value, symbol.st_size};
    }
  }
}

std::optional<uint32_t> ElfSymbols::Find(const std::string& name) const {
  std::optional<ElfSymbol> symbol = Lookup(name);
  if (!symbol) return std::nullopt;
  return symbol->Value;
}

std::optional<ElfSymbol> ElfSymbols::Lookup(const std::string& name) const {
  auto it = symbols_.find(name);
  if (it == symbols_.end()) return std::nullopt;
  return it->second;
}

}  // namespace testbed
