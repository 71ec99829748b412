// Who made a call: the address of its INT instruction and the name of the
// program whose PSP was current.
#include "capture/call_origin.h"

#include "capture/resident_settings.h"
#include "decode/value_format.h"
#include "platform/data_areas.h"
#include "resident/manager_state.h"
#include "resident/psp_calls.h"

constinit FixedText<OnlyFilterLength> OnlyFilter{};

namespace {

constexpr uint8_t IntInstructionLength = 2;  // CD nn
constexpr uint16_t EnvironmentLimit = 0x7FFF;
constexpr uint8_t PathLimit = 128;
constexpr uint8_t MaxGenerations = 16;  // a PSP chain that loops ends here

// One copy of the far word read, for the few places here.
[[gnu::noinline]] uint16_t WordAt(uint16_t segment, uint16_t offset) { return PeekWord(MakeFarPtr(segment, offset)); }

// Up to ProgramNameLength characters from `at`, upper-cased, ending at a
// NUL or a ".".
void AppendName(CountedText& out, FarPtr at) {
  for (uint8_t i = 0; i != ProgramNameLength; ++i) {
    const char c = static_cast<char>(PeekByte(FarAdvance(at, i)));
    if (c == '\0' || c == '.') return;
    AppendChar(out, UpperCaseChar(c));
  }
}

// From DOS 3 on: the file name of the program's path, which follows the
// environment's strings (the last one ended by a second NUL) and a word
// count of 1.
void AppendPathName(CountedText& out, uint16_t psp) {
  const uint16_t environment = WordAt(psp, PSP_ENVIRONMENT);
  if (environment == 0) return;
  uint16_t at = 0;
  for (uint8_t previous = 1;; ++at) {
    const uint8_t c = PeekByte(MakeFarPtr(environment, at));
    if ((c | previous) == 0) break;
    if (at == EnvironmentLimit) return;
    previous = c;
  }
  if (PeekByte(MakeFarPtr(environment, ++at)) != 1) return;
  const FarPtr path = MakeFarPtr(environment, static_cast<uint16_t>(at + 2));
  FarPtr name = path;
  for (uint8_t i = 0; i != PathLimit; ++i) {
    const uint8_t c = PeekByte(FarAdvance(path, i));
    if (c == 0) break;
    if (c == '\\' || c == ':') name = FarAdvance(path, static_cast<uint16_t>(i + 1));
  }
  AppendName(out, name);
}

// From DOS 4 on the owner name in the header of the PSP's memory block,
// else from DOS 3 on the path's file name, else "$" and the PSP in hex.
void AppendProgramName(CountedText& out, uint16_t psp) {
  ClearText(out);
  const uint16_t header = static_cast<uint16_t>(psp - 1);
  if (DosVersion >= 0x0400 && WordAt(header, 1) == psp) AppendName(out, MakeFarPtr(header, 8));
  if (out.Length == 0 && DosVersion >= 0x0300) AppendPathName(out, psp);
  if (out.Length != 0) return;
  AppendChar(out, '$');
  Hex4(out, psp);
}

// The program of `psp` is the filter's, or with "+" one of its ancestors is.
bool Admitted(uint16_t psp) {
  uint8_t length = OnlyFilter.Length;
  const bool family = OnlyFilter.Chars()[length - 1] == '+';
  if (family) --length;
  FixedText<ProgramNameLength> name;
  for (uint8_t generation = 0; generation != MaxGenerations; ++generation) {
    AppendProgramName(name, psp);
    if (name.Length == length && __builtin_memcmp(name.Chars(), OnlyFilter.Chars(), length) == 0) return true;
    const uint16_t parent = WordAt(psp, PSP_PARENT);
    if (!family || parent == psp) return false;  // the shell is its own parent
    psp = parent;
  }
  return false;
}

}  // namespace

bool NoteCallOrigin(const RegisterFrame& frame) {
  CallOrigin.Caller = MakeFarPtr(frame.CS, static_cast<uint16_t>(frame.IP - IntInstructionLength));
  if ((ResidentSettings.ShowProgram | OnlyFilter.Length) == 0) return true;
  const uint16_t psp = ReadCurrentPsp();
  AppendProgramName(CallOrigin.Program, psp);
  return OnlyFilter.Length == 0 || Admitted(psp);
}
