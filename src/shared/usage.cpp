// The logger's usage text, on standard output.
#include "shared/usage.h"

#include "shared/console.h"

void ShowUsage() {
  // The entries carry no line ends: WriteLine adds them, so an empty string shows as a blank line.
  // The loop takes its length from the array.
  static const char* const Usage[] = {
      "",
      "VUZ-TSR [<filename>] [/L] [/U]",
      "",
      "  /L - Make logging off when installing VUZ-TSR",
      "  /U - Uninstall VUZ-TSR.",
      "",
      "Run VUZ to set other parameters, or use these hotkeys as shortcuts:",
      "",
      "  LeftShift-RightShift-L toggles logging (default ON)",
      "  LeftShift-RightShift-C clears log file",
      "  LeftShift-RightShift-U unloads VUZ from memory",
      "",
  };
  for (const char* line : Usage) WriteLine(line);
}
