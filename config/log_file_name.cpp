// Checking and completing the log file name that VUZ FILE gives.
#include "log_file_name.h"

#include "arguments.h"
#include "capture/commands.h"
#include "decode/value_format.h"
#include "platform/dos_services.h"
#include "shared/full_file_name.h"

namespace {

// Turns a name as typed into a complete upper-case one and finds out by opening or creating the
// file whether it can be written. SettleLogFileName refuses wildcards, completes the name, limits
// its length and tries the file last, so a name refused earlier leaves no new file behind.
constexpr uint8_t MaxName = Command::TextBufferSize - 1;  // what the logger keeps
constexpr uint16_t AttrDirectory = 0x10;
constexpr uint16_t AttrVolume = 0x08;

bool Refuse(const CountedText& name, const char* why) {
  FixedText<4> keyword;
  AppendText(keyword, "FILE");
  RejectArgument(keyword, why, &name);
  return false;
}

bool HasWildcard(const CountedText& name) {
  for (uint8_t i = 0; i != name.Length; ++i)
    if (name.Chars()[i] == '*' || name.Chars()[i] == '?') return true;
  return false;
}

// Whether the logger can append to the file; it is created when new.
const char* WriteProblem(const char* name) {
  const DosResult attributes = DosGetAttributes(name);
  if (!attributes.Ok) {
    // Reached only when the attributes cannot be read, which is taken to mean a new file; the
    // empty file stays after the handle is closed.
    const DosResult file = DosCreateFile(name, 0);
    if (!file.Ok) return "the file cannot be created";
    DosCloseFile(file.Value);
    return nullptr;
  }
  if (attributes.Value & (AttrDirectory | AttrVolume)) return "that is a directory";
  if (attributes.Value & AttrReadOnly) return "the file is read-only";
  const DosResult file = DosOpenFile(name, OpenReadWrite);
  if (!file.Ok) return "the file cannot be opened for writing";
  DosCloseFile(file.Value);
  return nullptr;
}

}  // namespace

bool SettleLogFileName(const CountedText& given, CountedText& full) {
  if (HasWildcard(given)) return Refuse(given, "a log file name has no wildcards");
  // Wider than MaxName, so that an overlong name can be measured and refused below.
  FixedText<160> completed;
  if (const char* problem = CompleteFileName(given, completed)) return Refuse(given, problem);
  UpperCaseText(completed);
  if (completed.Length > MaxName) return Refuse(completed, "the name is longer than 79 characters");
  // The length test above keeps the copy and its closing zero inside `name`.
  char name[MaxName + 1];
  __builtin_memcpy(name, completed.Chars(), completed.Length);
  name[completed.Length] = '\0';
  if (const char* problem = WriteProblem(name)) return Refuse(completed, problem);
  AppendText(full, completed);
  return true;
}
