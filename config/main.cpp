// VUZ.COM: reads the command line, finds the resident VUZ-TSR, makes the
// changes asked for and shows the settings.
#include "arguments.h"
#include "changes.h"
#include "exit_codes.h"
#include "platform/exit_chain.h"
#include "settings_screen.h"
#include "shared/console.h"
#include "shared/resident_copy.h"
#include "shared/unload_report.h"
#include "syntax.h"

namespace {

// Runs the program from command line to exit code: read the arguments, answer a call for help,
// find the resident copy, check, change, then show the settings. A stage that fails ends the
// program, so changes start only after all arguments have passed.
constinit ActionList Actions{};

bool AsksForHelp(const ActionList& list) {
  for (uint8_t i = 0; i != list.Count; ++i)
    if (list.Items[i].Kind == ActionKind::Help) return true;
  return false;
}

}  // namespace

extern "C" [[noreturn]] void ProgramMain() {
  if (!ReadArguments(Actions)) Halt(ExitCodes::BadArgument);
  // Tested before the search for the copy, so that help works without one in memory; one request
  // for it drops the other actions.
  if (AsksForHelp(Actions)) {
    ShowSyntax();
    Halt(ExitCodes::Done);
  }
  if (!FindResidentCopy()) {
    WriteLine("VUZ-TSR is not resident. Install it first: VUZ-TSR [<filename>]");
    Halt(ExitCodes::NotResident);
  }
  if (!CheckChanges(Actions)) Halt(ExitCodes::BadArgument);
  uint32_t unwritten = 0;
  bool unwatchRefused = false;
  switch (MakeChanges(Actions, unwritten, unwatchRefused)) {
    case UnloadResult::Unloaded:
      ReportUnloaded(unwritten);
      Halt(ExitCodes::Done);
    case UnloadResult::Refused:
      WriteLine("Unable to unload VUZ: a program started after it has taken over its interrupts.");
      WriteLine("Remove that program first.");
      Halt(ExitCodes::Refused);
    case UnloadResult::NotAsked:
      break;
  }
  // Looked at only when no unload was asked for; a refused unwatch skips the settings screen.
  if (unwatchRefused) Halt(ExitCodes::Refused);
  ShowSettings();
  Halt(ExitCodes::Done);
}
