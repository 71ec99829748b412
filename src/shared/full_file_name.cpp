/*
 * Builds the full name by appending drive, directory and name in turn; with C:\WORK current,
 * log.txt becomes C:\WORK\log.txt, while \log.txt skips the directory lookup and becomes
 * C:\log.txt.
 */
#include "shared/full_file_name.h"

#include "decode/value_format.h"
#include "platform/dos_services.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

const char* CompleteFileName(const CountedText& given, CountedText& full) {
  const char* c = given.Chars();
  uint8_t at = 0;
  uint8_t drive = static_cast<uint8_t>(DosCurrentDrive() + 1);  // 1 = A
  if (given.Length >= 2 && c[1] == ':') {
    const char letter = UpperCaseChar(c[0]);
    if (letter < 'A' || letter > 'Z') return "there is no such drive";
    drive = static_cast<uint8_t>(letter - 'A' + 1);
    at = 2;
  }
  // An empty name ends here too, with `at` still 0.
  if (at == given.Length) return "give a file name after the drive";
  AppendChar(full, static_cast<char>('A' + drive - 1));
  AppendChar(full, ':');
  if (!IsSeparator(c[at])) {
    char directory[64];
    if (!DosCurrentDirectory(drive, directory)) return "there is no such drive";
    AppendChar(full, '\\');
    AppendText(full, directory);
    // DOS returns an empty directory for the root, where the backslash is already in place.
    if (directory[0] != '\0') AppendChar(full, '\\');
  }
  AppendChars(full, c + at, static_cast<uint8_t>(given.Length - at));
  return nullptr;
}
