// Where the start-up code hands over to C++: the vector slot table and the
// resident manager first, then the main sequence.
#include "installer/run_installer.h"
#include "resident/manager_install.h"
#include "resident/vector_slots.h"

extern "C" [[noreturn]] void ProgramMain() {
  VectorSlotsStartup();
  ManagerStartup();
  RunInstaller();
}
