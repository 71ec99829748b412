// The changes of VUZ's command line, made through the command entry.
#include "changes.h"

#include "capture/commands.h"
#include "decode/value_format.h"
#include "log_file_name.h"
#include "shared/resident_copy.h"

namespace {

constinit FixedText<Command::TextBufferSize - 1> SettledLogFile{};

bool Loggable(unsigned function) { return ReadByte(Command::ReadLoggable, static_cast<uint8_t>(function)) != 0; }

bool AnyLoggable(const Action& action) {
  for (unsigned n = action.Al; n <= action.Last; ++n)
    if (Loggable(n)) return true;
  return false;
}

// "+31" or "+6D-B5", as the argument was written.
void RefuseSelection(const Action& action) {
  FixedText<8> argument;
  AppendChar(argument, '+');
  Hex2(argument, action.Al);
  if (action.Last != action.Al) {
    AppendChar(argument, '-');
    Hex2(argument, action.Last);
  }
  RejectArgument(argument, action.Last == action.Al ? "VUZ-TSR cannot log this function"
                                                    : "VUZ-TSR cannot log any of these functions");
}

void SetSelected(unsigned function, bool selected) {
  CallEntry(selected ? Command::SelectFunction : Command::DeselectFunction, static_cast<uint8_t>(function));
}

void MakeChange(const Action& action) {
  switch (action.Kind) {
    case ActionKind::Command:
      CallEntry(action.Ah, action.Al, action.Bx);
      break;
    case ActionKind::Select:
      for (unsigned n = action.Al; n <= action.Last; ++n)
        if (Loggable(n)) SetSelected(n, true);
      break;
    case ActionKind::Deselect:
      for (unsigned n = action.Al; n <= action.Last; ++n) SetSelected(n, false);
      break;
    case ActionKind::Default:
      for (unsigned n = 0; n <= 0xFF; ++n) SetSelected(n, ReadByte(Command::ReadDefaultSelected, static_cast<uint8_t>(n)) != 0);
      break;
    case ActionKind::LogFile:
      SendEntryText(Command::SetLogFileName, SettledLogFile);
      break;
    case ActionKind::Only:
      SendEntryText(Command::SetOnlyFilter, OnlyArgument);
      break;
    case ActionKind::Unload:
    case ActionKind::Help:
      break;
  }
}

}  // namespace

// The log file is checked last: the check may create it, which must not
// happen when another argument is refused.
bool CheckChanges(const ActionList& list) {
  bool logFile = false;
  for (uint8_t i = 0; i != list.Count; ++i) {
    const Action& action = list.Items[i];
    if (action.Kind == ActionKind::Select && !AnyLoggable(action)) {
      RefuseSelection(action);
      return false;
    }
    if (action.Kind == ActionKind::LogFile) logFile = true;
  }
  return !logFile || SettleLogFileName(LogFileArgument, SettledLogFile);
}

UnloadResult MakeChanges(const ActionList& list, uint32_t& unwritten) {
  bool unload = false;
  for (uint8_t i = 0; i != list.Count; ++i) {
    MakeChange(list.Items[i]);
    if (list.Items[i].Kind == ActionKind::Unload) unload = true;
  }
  if (!unload) return UnloadResult::NotAsked;
  return UnloadResidentCopy(unwritten) ? UnloadResult::Unloaded : UnloadResult::Refused;
}
