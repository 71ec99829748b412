// The program's main sequence: the banner, the command line, the log file,
// the hooks, and staying resident.
#pragma once

#include "decode/counted_text.h"
#include "shared/usage.h"

[[noreturn]] void RunInstaller();
// The message as one line, then the end of the program with exit code 1.
[[noreturn]] void AbortInstall(const char* message);
