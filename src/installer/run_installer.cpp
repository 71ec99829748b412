// The installer's main sequence.
#include "installer/run_installer.h"

#include "installer/console.h"
#include "platform/sections.h"

InstallerCode void RunInstaller() {
  WriteLine("VUZ-TSR 2.1 (7/91) - Vorn I/O logger   Type \"VUZ ?\" for syntax");
  WriteLine("");
}
