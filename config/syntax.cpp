// The syntax of VUZ, followed by the usage text of VUZ-TSR itself.
#include "syntax.h"

#include "shared/console.h"
#include "shared/usage.h"

// Prints the command syntax line by line through WriteLine and then hands over to ShowUsage, so
// the explanation of the settings stands on the screen before the usage text.
void ShowSyntax() {
  static const char* const Syntax[] = {
      "VUZ [setting ...]   shows the settings of the resident VUZ-TSR, or changes them",
      "",
      "  TIME, DATE, INTNUM, FNNUM ON|OFF   the time, date, In# and Fn# columns",
      "  INT11, INT12, INT25, INT26 ON|OFF  the lines of these interrupts",
      "  READWRITE ON|OFF  handle reads, writes  FAILED ON|OFF  calls that fail",
      "  SOUND ON|OFF      sounds                REPEAT n  alike lines before folding",
      "  +nn -nn +nn-mm    select, deselect DOS functions (hex)   +ALL -ALL DEFAULT",
      "  FILE name  log to that file   CLEAR  empty it   UNLOAD  remove VUZ-TSR",
      "  WATCH nn ...      log these interrupts too (hex)   UNWATCH nn ... or ALL",
      "  CALLER, PROGRAM ON|OFF  caller, program columns   ONLY name[+]|*  its calls",
      "Keywords in either case, / or - before them allowed. Exit codes: 0 done,",
      "1 not resident, 2 bad argument (nothing changed), 3 unload or unwatch refused.",
  };
  // The loop takes its bounds from the array, so a line added to the table needs no count changed
  // with it; the empty entry goes through WriteLine like the others.
  for (const char* line : Syntax) WriteLine(line);
  ShowUsage();
}
