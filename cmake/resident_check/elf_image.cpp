// Reading the sections, symbols and relocations of a linked ELF32 file.
#include "elf_image.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

ElfImage::ElfImage(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot open " + path);
  data_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  // The size is tested first, so that the magic and class bytes are there to be compared.
  if (data_.size() < sizeof(Elf32_Ehdr) || std::memcmp(data_.data(), ELFMAG, SELFMAG) != 0 ||
      data_[EI_CLASS] != ELFCLASS32)
    throw std::runtime_error(path + " is not an ELF32 file");

  const auto header = Read<Elf32_Ehdr>(0);
  std::vector<Elf32_Shdr> headers;
  for (size_t i = 0; i < header.e_shnum; ++i)
    headers.push_back(Read<Elf32_Shdr>(header.e_shoff + i * header.e_shentsize));
  if (header.e_shstrndx >= headers.size()) throw std::runtime_error(path + " has no section names");
  // File order is kept, so an index into sections_ is the section number that symbols and
  // relocations use.
  for (const Elf32_Shdr& section : headers)
    sections_.push_back({Name(headers[header.e_shstrndx], section.sh_name), section});

  for (const Elf32_Shdr& table : headers) {
    if (table.sh_type != SHT_SYMTAB) continue;
    // Relocations name symbols by index into one flat list; entries of a second table would not
    // match that numbering, so it is refused.
    if (!symbols_.empty() || table.sh_link >= headers.size())
      throw std::runtime_error(path + " has an unexpected symbol table");
    for (size_t at = 0; at + sizeof(Elf32_Sym) <= table.sh_size; at += sizeof(Elf32_Sym)) {
      const auto entry = Read<Elf32_Sym>(table.sh_offset + at);
      symbols_.push_back({Name(headers[table.sh_link], entry.st_name), entry});
    }
  }
  // A pass of its own, since a relocation table may come before the symbol table its indices are
  // checked against.
  for (const Elf32_Shdr& table : headers) {
    if (table.sh_type == SHT_RELA) throw std::runtime_error(path + ": RELA relocations are not expected on i386");
    if (table.sh_type != SHT_REL || table.sh_info >= headers.size()) continue;
    for (size_t at = 0; at + sizeof(Elf32_Rel) <= table.sh_size; at += sizeof(Elf32_Rel)) {
      const auto entry = Read<Elf32_Rel>(table.sh_offset + at);
      if (ELF32_R_SYM(entry.r_info) >= symbols_.size())
        throw std::runtime_error(path + ": relocation against a missing symbol");
      relocations_.push_back({entry.r_offset, table.sh_info, ELF32_R_SYM(entry.r_info), ELF32_R_TYPE(entry.r_info)});
    }
  }
}

// The first defined symbol of that name wins; undefined references are passed over.
std::optional<uint32_t> ElfImage::FindSymbol(const std::string& name) const {
  for (const ElfSymbol& symbol : symbols_)
    if (symbol.Name == name && symbol.Entry.st_shndx != SHN_UNDEF) return symbol.Entry.st_value;
  return std::nullopt;
}

// Decodes the field as it stands in the linked file. An R_386_PC16 field at 0x200 holding FD FF
// reads as 0xFFFD, becomes -3 and gives 0x200 + 2 - 3 = 0x1FF. Types not listed, and fields whose
// bytes are not all there, give nullopt.
std::optional<uint32_t> ElfImage::ReferencedAddress(const ElfRelocation& relocation) const {
  unsigned size = 0;
  bool relative = false;
  switch (relocation.Type) {
    case R_386_32: size = 4; break;
    case R_386_PC32: size = 4; relative = true; break;
    case R_386_16: size = 2; break;
    case R_386_PC16: size = 2; relative = true; break;
    case R_386_8: size = 1; break;
    case R_386_PC8: size = 1; relative = true; break;
    default: return std::nullopt;
  }
  const std::string field = Bytes(relocation.Section, relocation.Site, size);
  if (field.size() != size) return std::nullopt;
  uint32_t value = 0;
  for (unsigned i = size; i-- > 0;) value = value << 8 | static_cast<uint8_t>(field[i]);
  if (!relative) return value;
  // For a four-byte field the subtracted 2^32 becomes 0 in 32 bits; nothing is lost, as the sum
  // below wraps to the right address by itself.
  if (value & (1u << (8 * size - 1))) value -= static_cast<uint32_t>(uint64_t{1} << (8 * size));  // sign
  return relocation.Site + size + value;  // from the end of the field, as the CPU counts
}

std::string ElfImage::Bytes(uint32_t section, uint32_t address, size_t limit) const {
  if (section >= sections_.size()) return {};
  const Elf32_Shdr& header = sections_[section].Header;
  // Sections without file contents and addresses outside the section give an empty string. The
  // lower bound is tested first because the unsigned subtraction would wrap.
  if (header.sh_type == SHT_NOBITS || address < header.sh_addr || address - header.sh_addr >= header.sh_size)
    return {};
  const size_t at = header.sh_offset + (address - header.sh_addr);
  // The section's end can shorten the result, so a caller needing an exact size must check it.
  const size_t count = std::min<size_t>(limit, header.sh_size - (address - header.sh_addr));
  if (at + count > data_.size()) return {};
  return std::string(data_.data() + at, count);
}

template <typename T>
T ElfImage::Read(size_t at) const {
  if (at + sizeof(T) > data_.size()) throw std::runtime_error("ELF file is cut short");
  T value;
  // Copied out byte by byte, as an entry may lie at an offset not aligned for T.
  std::memcpy(&value, data_.data() + at, sizeof value);
  return value;
}

std::string ElfImage::Name(const Elf32_Shdr& strings, uint32_t at) const {
  std::string name;
  // Stops at the NUL, the table's end or the file's end, so an offset past the table gives an
  // empty name.
  for (size_t i = strings.sh_offset + at; i < data_.size() && i < strings.sh_offset + strings.sh_size && data_[i]; ++i)
    name += data_[i];
  return name;
}
