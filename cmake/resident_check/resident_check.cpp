// Post-link check of a DOS program: everything before _resident_end stays in
// memory, everything after it is given back to DOS once the program is
// resident. Fails when resident code or data refers to installer-only code
// or data, warns about resident data that only installer code uses, and
// prints the program's sizes in one line.
//
//   resident_check [--transient] <program.elf> <program.com>
//
// --transient: the program never stays resident; only the sizes are printed.
// On failure the .COM file is removed, so that the build stays failed.
#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>

#include "elf_image.h"

namespace {

enum class Part { None, Startup, Resident, Installer };

struct Program {
  const ElfImage& Elf;
  uint32_t ResidentEnd;

  // The start-up code is kept at 100h but runs only once, before anything
  // is given back: it may use installer-only code and data.
  Part PartOf(uint32_t section) const {
    if (section == SHN_UNDEF || section >= Elf.Sections().size()) return Part::None;
    const ElfSection& s = Elf.Sections()[section];
    if (!s.Allocated()) return Part::None;
    if (s.Name == ".startup") return Part::Startup;
    return s.Header.sh_addr < ResidentEnd ? Part::Resident : Part::Installer;
  }
};

std::string Demangled(const std::string& name) {
  int status = 0;
  char* text = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
  std::string result = status == 0 && text ? text : name;
  std::free(text);
  return result;
}

bool Named(const ElfSymbol& symbol) {
  return !symbol.Name.empty() && symbol.Type() != STT_SECTION && symbol.Type() != STT_FILE;
}

// The symbol of `section` that `address` lies in: one whose size covers it,
// else, with `preceding`, the nearest label before it (hand-written code).
const ElfSymbol* SymbolAt(const ElfImage& elf, uint32_t section, uint32_t address, bool preceding) {
  const ElfSymbol* nearest = nullptr;
  for (const ElfSymbol& symbol : elf.Symbols()) {
    const Elf32_Sym& e = symbol.Entry;
    if (e.st_shndx != section || !Named(symbol) || e.st_value > address) continue;
    if (address < e.st_value + e.st_size) return &symbol;
    if (e.st_value == address || (preceding && (!nearest || e.st_value > nearest->Entry.st_value)))
      nearest = &symbol;
  }
  return nearest;
}

std::string Quoted(const std::string& bytes) {
  std::string text = "text \"";
  for (char c : bytes) {
    if (c == '\0') break;
    if (c >= ' ' && c <= '~' && c != '"' && c != '\\') {
      text += c;
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(c));
      text += escape;
    }
  }
  return text + "\"";
}

std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", value);
  return text;
}

// What lies at `address` in `section`, for messages.
std::string Describe(const ElfImage& elf, uint32_t section, uint32_t address, bool code) {
  const ElfSection& s = elf.Sections()[section];
  std::string what;
  if (const ElfSymbol* symbol = SymbolAt(elf, section, address, code))
    what = Demangled(symbol->Name);
  else if (!s.Executable() && s.Header.sh_type != SHT_NOBITS)
    what = Quoted(elf.Bytes(section, address, 48));
  else
    what = s.Name + "+" + Hex(address - s.Header.sh_addr);
  return what + " (" + s.Name + " at " + Hex(address) + ")";
}

struct DataUse {
  std::string What;
  bool ByResident = false;
};

// Returns the number of errors found.
int Check(const Program& program, const std::string& name) {
  const ElfImage& elf = program.Elf;
  int errors = 0;
  std::map<std::pair<uint32_t, uint32_t>, DataUse> residentData;  // by section, address
  for (const ElfRelocation& relocation : elf.Relocations()) {
    const Part site = program.PartOf(relocation.Section);
    const ElfSymbol& symbol = elf.Symbols()[relocation.Symbol];
    const uint32_t section = symbol.Entry.st_shndx;  // absolute symbols fall out here
    const Part target = program.PartOf(section);
    if (site == Part::None || target == Part::None) continue;

    std::optional<uint32_t> address = symbol.Entry.st_value;
    if (!Named(symbol)) address = elf.ReferencedAddress(relocation);
    if (!address) throw std::runtime_error(name + ": unexpected relocation type " + std::to_string(relocation.Type));
    const bool targetIsCode = elf.Sections()[section].Executable();

    if (site == Part::Resident && target == Part::Installer) {
      std::cerr << name << ": error: resident "
                << Describe(elf, relocation.Section, relocation.Site, true) << " refers to installer-only "
                << Describe(elf, section, *address, targetIsCode)
                << ", which is given back to DOS when the program stays resident\n";
      ++errors;
    }
    // Stacks are handed to the resident code by their address at installation,
    // and .handed data to other programs; that they are named only there says
    // nothing.
    const std::string& targetName = elf.Sections()[section].Name;
    if (target == Part::Resident && !targetIsCode && targetName != ".stack" && targetName != ".handed") {
      const ElfSymbol* object = SymbolAt(elf, section, *address, false);
      DataUse& use = residentData[{section, object ? object->Entry.st_value : *address}];
      if (use.What.empty()) use.What = Describe(elf, section, *address, false);
      use.ByResident |= site == Part::Resident;
    }
  }
  for (const auto& [where, use] : residentData)
    if (!use.ByResident)
      std::cerr << name << ": warning: resident " << use.What
                << " is used only by installer code; it could go after _resident_end\n";
  return errors;
}

void ReportSizes(const Program& program, const std::filesystem::path& com) {
  uint32_t code = 0, data = 0, stack = 0;
  for (const ElfSection& s : program.Elf.Sections()) {
    if (!s.Allocated() || s.Header.sh_addr >= program.ResidentEnd) continue;
    (s.Executable() ? code : s.Name == ".stack" ? stack : data) += s.Header.sh_size;
  }
  std::cout << com.filename().string() << ": resident code " << code << " + data " << data << " + stack "
            << stack << " bytes; resident total " << program.ResidentEnd << " bytes ("
            << (program.ResidentEnd + 15) / 16 << " paragraphs) with PSP; file "
            << std::filesystem::file_size(com) << " bytes\n";
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  const bool transient = argc > 1 && std::string(argv[1]) == "--transient";
  if (transient) ++first;
  if (argc - first != 2) {
    std::cerr << "usage: resident_check [--transient] <program.elf> <program.com>\n";
    return 2;
  }
  const std::string elfPath = argv[first];
  const std::filesystem::path com = argv[first + 1];
  const std::string name = std::filesystem::path(elfPath).filename().string();
  try {
    const ElfImage elf(elfPath);
    const auto residentEnd = elf.FindSymbol("_resident_end");
    if (!residentEnd) throw std::runtime_error(name + ": no _resident_end symbol");
    const Program program{elf, *residentEnd};
    const int errors = transient ? 0 : Check(program, name);
    if (errors == 0) {
      ReportSizes(program, com);
      return 0;
    }
    std::cerr << name << ": " << errors << " reference(s) from the resident part to installer-only code or data\n";
  } catch (const std::exception& e) {
    std::cerr << "resident_check: " << e.what() << "\n";
  }
  std::filesystem::remove(com);
  return 1;
}
