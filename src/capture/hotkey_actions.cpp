// The hotkey routines: logging on and off, and unloading. (Clearing the log
// file is ClearLogFile of log_file.cpp.)
#include "capture/hotkey_actions.h"

#include "capture/dos_call_hook.h"
#include "capture/log_file.h"
#include "capture/logged_functions.h"
#include "capture/signals.h"
#include "platform/dos_services.h"
#include "platform/sections.h"
#include "resident/popup_run.h"
#include "resident/popups.h"
#include "resident/residency.h"
#include "resident/vector_slots.h"

ResidentStack char HotkeyStack[HotkeyStackSize];

void ToggleSetting(Boolean& flag) {
  DisablePopups();
  flag = flag ? 0 : 1;
  UpdateLoggedFunctions();
  if (ResidentSettings.SoundOn) {
    if (flag) {
      RisingTones();
    } else {
      FallingTones();
    }
  }
  EnablePopups();
}

void ToggleLoggingHotkey(RegisterFrame&) { ToggleSetting(ResidentSettings.LoggingOn); }

bool UnloadLogger(uint32_t& unwritten) {
  if (!CanUnload()) return false;
  unwritten = FlushBeforeLeaving();
  LeaveMemory();
  ReleaseLoggedCall();
  ResidentSettings.LoggingOn = 0;
  UpdateLoggedFunctions();
  return true;
}

// The popup runs in the DOS context, with INT 21h pointing at the manager's
// gate and the interrupted program's vector among the foreground vectors.
// The unload check must see the program's vector in place of the gate, so
// that a program that hooked INT 21h after us makes it fail; when it
// succeeds, the tear-down puts back the vector from before the logger.
void UnloadHotkey(RegisterFrame&) {
  const FarPtr saved = GetForegroundVector(0x21);
  SetForegroundVector(0x21, PreviousDosVector());
  const FarPtr current = DosGetVector(0x21);
  if (current.Segment == OwnSegment() && !SameFarPtr(current, VectorSlots[DOS_SLOT].NewHandler)) DosSetVector(0x21, saved);
  uint32_t unwritten;
  if (UnloadLogger(unwritten)) {
    if (ResidentSettings.SoundOn) UnloadMelody();
    return;
  }
  SetForegroundVector(0x21, saved);
  DosSetVector(0x21, current);
}
