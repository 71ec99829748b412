// Where the start-up code hands over to C++: the vector slot table and the
// resident manager first, then the main sequence.
#include "installer/manager_install.h"
#include "installer/run_installer.h"
#include "installer/vector_slots_setup.h"
#include "platform/dos_services.h"
#include "platform/exit_chain.h"

// Ctrl-C or Ctrl-Break while the installer runs (at a question, say): DOS's
// own handler would end the program without its exit handlers and leave the
// resident manager's hooks pointing into freed memory. This one ends it
// through them. DOS takes INT 23h back from the PSP when the program ends or
// stays resident. It is entered from one of our own DOS calls, so SS is
// already our segment.
extern "C" [[noreturn]] void InstallerBreak() { Halt(1); }
extern "C" void InstallerBreakHook();
asm(".pushsection .text.InstallerBreakHook, \"ax\"\n"
    "InstallerBreakHook:\n"
    "        pushw   %cs\n"
    "        popw    %ds\n"
    "        pushw   %cs\n"
    "        popw    %es\n"
    "        cld\n"
    "        movzwl  %sp, %esp\n"
    "        calll   InstallerBreak\n"
    ".popsection\n");

extern "C" [[noreturn]] void ProgramMain() {
  DosSetVector(0x23, OwnHandler(InstallerBreakHook));
  VectorSlotsStartup();
  ManagerStartup();
  RunInstaller();
}
