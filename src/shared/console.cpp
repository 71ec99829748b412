// Standard output through DOS, so that the shell can redirect it.
#include "shared/console.h"

#include "platform/dos_services.h"
#include "platform/sections.h"

// No call for an empty text: DOS takes a write of 0 bytes as "end the file
// here", and it is one more handle call for a watching logger to log.
InstallerCode void WriteText(const char* text, uint16_t length) {
  if (length != 0) DosWriteFile(StandardOutput, text, length);
}

InstallerCode void EndLine() { WriteText("\r\n", 2); }

InstallerCode void WriteString(const char* text) {
  uint16_t length = 0;
  while (text[length] != '\0') ++length;
  WriteText(text, length);
}

InstallerCode void WriteLine(const char* text) {
  WriteString(text);
  EndLine();
}

InstallerCode void WriteCounted(const CountedText& text) { WriteText(text.Chars(), text.Length); }
