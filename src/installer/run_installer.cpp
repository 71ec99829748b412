// The installer's main sequence.
#include "installer/run_installer.h"

#include "capture/command_entry.h"
#include "capture/dos_call_hook.h"
#include "capture/function_options.h"
#include "capture/hotkey_actions.h"
#include "capture/log_file.h"
#include "capture/log_line.h"
#include "capture/logged_functions.h"
#include "capture/resident_settings.h"
#include "capture/signals.h"
#include "decode/value_format.h"
#include "installer/delay_calibration.h"
#include "installer/log_file_preparation.h"
#include "installer/module_registration.h"
#include "installer/popup_definitions.h"
#include "installer/stay_resident.h"
#include "installer/vector_slots_setup.h"
#include "monitors/monitors.h"
#include "platform/exit_chain.h"
#include "resident/guard_flags.h"
#include "resident/popups.h"
#include "resident/residency.h"
#include "shared/console.h"
#include "shared/module_lookup.h"
#include "shared/parameters.h"
#include "shared/resident_copy.h"
#include "shared/unload_report.h"

// Takes the program from its command line to staying resident, or ends it on the way. RunInstaller
// works through the parameters, which may show the usage, unload a resident copy or be rejected;
// then it registers the module and prepares the log file and settings. InstallLogger comes after
// these because its hooks may run at once and read that state. A failure here ends in Halt, whose
// exit chain takes hooks and module record back.
extern "C" void TimerTickHook();

namespace {

// INT 25h and 26h already have the manager's wrappers from ManagerStartup; the monitors go on top
// of them through slots of their own.
constexpr HookDefinition LoggerHooks[] = {
    {0x1C, TIMER_TICK_SLOT, TimerTickHook},         {0x21, DOS_SLOT, DosCallHook},
    {0x25, ABSOLUTE_READ_SLOT, AbsoluteReadMonitor}, {0x26, ABSOLUTE_WRITE_SLOT, AbsoluteWriteMonitor},
    {0x11, EQUIPMENT_SLOT, EquipmentMonitor},       {0x12, MEMORY_SIZE_SLOT, MemorySizeMonitor},
};

struct HotkeyDefinition {
  Hotkey Key;
  PopupRoutine Routine;
};

// Low byte the scan code, high byte the shift mask: 0326h is scan code 26h with mask 03h.
// DefineHotkey refuses a scan code that has a hotkey, so each entry needs its own.
constexpr HotkeyDefinition LoggerHotkeys[] = {
    {0x0326, ToggleLoggingHotkey},  // both Shift keys and L
    {0x032E, ClearLogFile},         // and C
    {0x0316, UnloadHotkey},         // and U
};

[[noreturn]] void RejectParameter(const CountedText& parameter) {
  WriteCounted(parameter);
  WriteLine(" is not a valid parameter.");
  ShowUsage();
  Halt(1);
}

// This copy's own hooks lie on top of the resident copy's and would make its
// unload check fail: they go first.
[[noreturn]] void UnloadAndHalt() {
  RestoreAllVectors();
  uint32_t unwritten;
  if (UnloadResidentCopy(unwritten)) {
    ReportUnloaded(unwritten);
  } else {
    WriteLine("Unable to unload VUZ");
  }
  Halt(0);
}

void InstallLogger() {
  if (!InstallHooks(LoggerHooks, sizeof LoggerHooks / sizeof LoggerHooks[0])) AbortInstall("Error - Unable to install");
  // The flush, the hotkeys and the command entry all work on the log buffer
  // and file, so none of them may start while another runs: they share one
  // stack, and with it the mark that one of them runs.
  if (!DefinePopup(FlushPopupNo, FlushLogBuffer, HotkeyStack + HotkeyStackSize)) AbortInstall("Error - Unable to install");
  for (const HotkeyDefinition& hotkey : LoggerHotkeys)
    if (!DefineHotkey(hotkey.Key, hotkey.Routine, HotkeyStack + HotkeyStackSize, true))
      AbortInstall("Error - Unable to install");
  ShareStackWithPopup(FlushPopupNo);
}

}  // namespace

void AbortInstall(const char* message) {
  WriteLine(message);
  Halt(1);
}

void RunInstaller() {
  WriteLine("VUZ-TSR 2.1 (7/91) - Vorn I/O logger   Type \"VUZ ?\" for syntax");
  WriteLine("");
  // An empty name means none was given yet: the loop below takes the first plain parameter and
  // rejects a second.
  ClearText(LogFileName);
  FixedText<MaxParameter> parameter;
  Parameters first;
  if (first.Next(parameter) && IsKeyword(parameter, 0, "?")) {
    ShowUsage();
    Halt(0);
  }
  const bool resident = FindResidentCopy();
  bool loggingOff = false;
  Parameters parameters;
  while (parameters.Next(parameter)) {
    const char lead = parameter.Chars()[0];
    // Only the first letter after / or - counts, in either case. A lone / is too short for a
    // switch and is handled as a file name.
    if (parameter.Length >= 2 && (lead == '/' || lead == '-')) {
      switch (UpperCaseChar(parameter.Chars()[1])) {
        case 'L':
          loggingOff = true;
          break;
        case 'U':
          // Switches act as they are met, so a rejected parameter before /U ends the program
          // first. UnloadAndHalt does not return, so control never reaches the next case.
          if (!resident) AbortInstall("Program is not resident. Cannot unload.");
          UnloadAndHalt();
        case '?':
          ShowUsage();
          Halt(0);
        default:
          RejectParameter(parameter);
      }
    } else if (LogFileName.Length == 0) {
      AppendText(LogFileName, parameter);
    } else {
      RejectParameter(parameter);
    }
  }
  // Tested only after the loop, so that /U and /? still work while a copy is resident.
  if (ModuleInstalled(ModuleNameAddress())) AbortInstall("VUZ-TSR is already installed in memory, and can't be installed twice.");
  RegisterModule(ModuleNameAddress(), OwnHandler(CommandEntry));
  PrepareLogFile();
  CalibrateDelay();
  EmptyLogBuffer();
  GuardFlags.InsideLogger = 0;
  ResidentSettings.ReadWriteLogging = ResidentSettings.FailedCallLogging = 0;
  ResidentSettings.LoggingOn = loggingOff ? 0 : 1;
  UpdateLoggedFunctions();
  InstallLogger();
  ShowUsage();
  WriteString("Logging to ");
  WriteCounted(LogFileName);
  EndLine();
  EnablePopups();
  WriteSessionHeader();
  // Returns only on refusal, with the hooks and the module record still in place; the Halt in
  // AbortInstall then removes them.
  StayResident(MinResidentParagraphs(), 0);
  AbortInstall("Error - unable to go resident");
}
