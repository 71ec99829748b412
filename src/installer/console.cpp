// Standard output through DOS, so that the shell can redirect it.
#include "installer/console.h"

#include "platform/dos_services.h"
#include "platform/sections.h"

InstallerCode void WriteText(const char* text, uint16_t length) { DosWriteFile(StandardOutput, text, length); }

InstallerCode void WriteLine(const char* text) {
  uint16_t length = 0;
  while (text[length] != '\0') ++length;
  WriteText(text, length);
  WriteText("\r\n", 2);
}
