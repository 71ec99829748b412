// Where the start-up code hands over to C++.
#include "installer/run_installer.h"
#include "platform/exit_chain.h"
#include "platform/sections.h"

extern "C" [[noreturn]] InstallerCode void ProgramMain() {
  RunInstaller();
  Halt(0);
}
