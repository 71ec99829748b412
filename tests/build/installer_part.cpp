// The installer of every fixture program: listed as INSTALLER_SOURCES, so
// all of it, texts included, lies after _resident_end.
#include "fixture.h"
#include "platform/exit_chain.h"
#include "shared/console.h"

extern const char InstallerBanner[] = "from the installer file";

void InstallerRoutine() { WriteLine(InstallerBanner); }

extern "C" [[noreturn]] void ProgramMain() {
  InstallerRoutine();
  WriteLine("also from the installer file");
  Sink = Twice(Sink);
  Prepare();
  RunResident();
  Halt(0);
}
