// A linked 32-bit ELF program as the resident check needs it: sections,
// symbols and the relocations kept by the linker (ld --emit-relocs). The
// testbed reads a program's symbols through it too.
#pragma once
#include <elf.h>
#include <stdint.h>

#include <optional>
#include <string>
#include <vector>

struct ElfSection {
  std::string Name;
  Elf32_Shdr Header;
  bool Allocated() const { return (Header.sh_flags & SHF_ALLOC) != 0; }
  bool Executable() const { return (Header.sh_flags & SHF_EXECINSTR) != 0; }
};

struct ElfSymbol {
  std::string Name;
  Elf32_Sym Entry;
  unsigned Type() const { return ELF32_ST_TYPE(Entry.st_info); }
};

struct ElfRelocation {
  uint32_t Site;       // address of the relocated field
  uint32_t Section;    // index of the section holding the field
  uint32_t Symbol;     // index into the symbols
  unsigned Type;       // R_386_*
};

class ElfImage {
 public:
  // Reads the file; throws std::runtime_error when it is not a usable ELF32.
  explicit ElfImage(const std::string& path);

  const std::vector<ElfSection>& Sections() const { return sections_; }
  const std::vector<ElfSymbol>& Symbols() const { return symbols_; }
  const std::vector<ElfRelocation>& Relocations() const { return relocations_; }

  std::optional<uint32_t> FindSymbol(const std::string& name) const;
  // The address a relocated field of `section` now refers to.
  std::optional<uint32_t> ReferencedAddress(const ElfRelocation& relocation) const;
  // The loaded bytes of `section` from `address` on, at most `limit` of them.
  std::string Bytes(uint32_t section, uint32_t address, size_t limit) const;

 private:
  template <typename T>
  T Read(size_t at) const;
  std::string Name(const Elf32_Shdr& strings, uint32_t at) const;

  std::vector<char> data_;
  std::vector<ElfSection> sections_;
  std::vector<ElfSymbol> symbols_;
  std::vector<ElfRelocation> relocations_;
};
