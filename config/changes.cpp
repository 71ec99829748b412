// The changes of VUZ's command line, made through the command entry.
#include "changes.h"

#include "capture/commands.h"
#include "decode/value_format.h"
#include "keywords.h"
#include "log_file_name.h"
#include "shared/console.h"
#include "shared/resident_copy.h"

namespace {

// Tests a list of actions against what the resident copy reports, then carries it out through
// calls of the copy's command entry. CheckChanges must succeed first: it asks questions and
// settles the log file name, which SettledLogFile holds for MakeChanges to send. MakeChanges then
// goes through the list in order and leaves an unload to the end. Functions that a range names but
// the copy cannot log are passed over there, so a range needs only one loggable function.
constinit FixedText<Command::TextBufferSize - 1> SettledLogFile{};

bool Loggable(unsigned function) { return ReadByte(Command::ReadLoggable, static_cast<uint8_t>(function)) != 0; }

bool AnyLoggable(const Action& action) {
  // `n` must be wider than a byte: with Last = FF a uint8_t would wrap to 0 and the loop would not
  // end.
  for (unsigned n = action.Al; n <= action.Last; ++n)
    if (Loggable(n)) return true;
  return false;
}

// "+31" or "+6D-B5", as the argument was written.
void RefuseSelection(const Action& action) {
  FixedText<8> argument;
  AppendChar(argument, '+');
  // The list keeps numbers, not the typed text, so the argument is rebuilt; equal bounds mean a
  // single number.
  Hex2(argument, action.Al);
  if (action.Last != action.Al) {
    AppendChar(argument, '-');
    Hex2(argument, action.Last);
  }
  RejectArgument(argument, action.Last == action.Al ? "VUZ-TSR cannot log this function"
                                                    : "VUZ-TSR cannot log any of these functions");
}

// "WATCH 2F", as the argument was meant.
void RefuseInterrupt(const char* keyword, uint8_t intNo, const char* why) {
  FixedText<12> argument;
  AppendText(argument, keyword);
  AppendChar(argument, ' ');
  Hex2(argument, intNo);
  RejectArgument(argument, why);
}

const char* WatchRefusal(WatchRule rule) {
  switch (rule) {
    case WatchRule::Hardware:
      return "a hardware interrupt, not a service; VUZ-TSR cannot watch it";
    case WatchRule::Handler:
      return "a handler that DOS or the BIOS calls, not a service; VUZ-TSR cannot watch it";
    case WatchRule::NoReturn:
      return "it ends the program and does not come back; VUZ-TSR cannot watch it";
    case WatchRule::Logged:
      return "VUZ-TSR logs this interrupt already";
    case WatchRule::Idle:
      return "DOS idle, where VUZ-TSR writes its log; VUZ-TSR cannot watch it";
    case WatchRule::Allowed:
      break;
  }
  return nullptr;
}

// The interrupts watched now, one bit each.
struct InterruptSet {
  // 256 interrupts in 32 bytes: 2F is bit 7 of byte 5.
  uint8_t Bits[32] = {};
  bool Has(uint8_t n) const { return (Bits[n >> 3] >> (n & 7)) & 1; }
  void Add(uint8_t n) { Bits[n >> 3] = static_cast<uint8_t>(Bits[n >> 3] | 1 << (n & 7)); }
};

// Every watch in use: AL = 1 and BL its interrupt.
template <typename Visit>
void ForEachWatch(Visit visit) {
  for (uint8_t watch = 0; watch != WatchLimit; ++watch) {
    const RegisterFrame regs = CallEntry(Command::ReadWatch, watch);
    // An empty slot is skipped rather than ending the loop, so used ones after it are still found.
    if (regs.AL != 0) visit(regs.BL);
  }
}

// Watches allowed, no more than WatchLimit in all, and only watched ones
// to end; "refused" when one is not.
bool CheckWatches(const ActionList& list) {
  // Plays the list through in order on a picture of the present watches, so that "WATCH 33 UNWATCH
  // 33" is not refused because 33 is not watched yet.
  InterruptSet watched;
  uint8_t count = 0;
  ForEachWatch([&](uint8_t n) {
    watched.Add(n);
    ++count;
  });
  for (uint8_t i = 0; i != list.Count; ++i) {
    const Action& action = list.Items[i];
    if (action.Kind == ActionKind::Watch) {
      if (const char* why = WatchRefusal(WatchRuleOf(action.Al))) {
        RefuseInterrupt(WatchKeyword, action.Al, why);
        return false;
      }
      // A repeated or already watched interrupt takes no second place in `count`.
      if (watched.Has(action.Al)) continue;
      // The real-mode vector of interrupt n lies at 0000:n*4, so the one for 2F is at 0000:00BC; a
      // nil one leads to no handler.
      if (IsNil(PeekFarPtr(MakeFarPtr(0, static_cast<uint16_t>(action.Al * 4))))) {
        RefuseInterrupt(WatchKeyword, action.Al, "no handler is installed for this interrupt; nothing to watch");
        return false;
      }
      // With eight watches in use, a new one brings `count` to 9 and is refused.
      if (++count > WatchLimit) {
        RefuseInterrupt(WatchKeyword, action.Al, "VUZ-TSR watches at most 8 interrupts; UNWATCH one first");
        return false;
      }
      watched.Add(action.Al);
    } else if (action.Kind == ActionKind::Unwatch && !watched.Has(action.Al)) {
      RefuseInterrupt("UNWATCH", action.Al, "VUZ-TSR does not watch this interrupt");
      return false;
    }
  }
  return true;
}

// Says so when the watch cannot end: a program started later has taken
// the vector over. The watch goes on.
bool Unwatch(uint8_t intNo) {
  // Any answer but Refused counts as success.
  if (static_cast<WatchAnswer>(ReadByte(Command::Unwatch, intNo)) != WatchAnswer::Refused) return true;
  FixedText<4> number;
  Hex2(number, intNo);
  WriteString("Unable to unwatch INT ");
  WriteCounted(number);
  WriteLine("h: a program started after VUZ-TSR has taken it over. VUZ-TSR still watches it.");
  return false;
}

void SetSelected(unsigned function, bool selected) {
  CallEntry(selected ? Command::SelectFunction : Command::DeselectFunction, static_cast<uint8_t>(function));
}

// False when an unwatch was refused.
bool MakeChange(const Action& action) {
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
    case ActionKind::Watch:
      CallEntry(Command::Watch, action.Al);
      break;
    case ActionKind::Unwatch:
      return Unwatch(action.Al);
    case ActionKind::UnwatchAll: {
      bool done = true;
      // Unwatch stands before `done` so that the call is made for each watch; the other way round,
      // && would skip the rest after the first refusal.
      ForEachWatch([&](uint8_t n) { done = Unwatch(n) && done; });
      return done;
    }
    case ActionKind::Only:
      SendEntryText(Command::SetOnlyFilter, OnlyArgument);
      break;
    case ActionKind::Unload:
    // Nothing to do at this point: MakeChanges unloads after its loop, and ProgramMain answers a
    // request for help before any change.
    case ActionKind::Help:
      break;
  }
  return true;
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
  if (!CheckWatches(list)) return false;
  // SettleLogFileName appends to SettledLogFile, which must therefore still be empty: CheckChanges
  // serves once per run.
  return !logFile || SettleLogFileName(LogFileArgument, SettledLogFile);
}

UnloadResult MakeChanges(const ActionList& list, uint32_t& unwritten, bool& unwatchRefused) {
  bool unload = false;
  unwatchRefused = false;
  for (uint8_t i = 0; i != list.Count; ++i) {
    // A refused unwatch is noted and the remaining changes are still made.
    if (!MakeChange(list.Items[i])) unwatchRefused = true;
    // Only noted here, because later actions still need the copy: "UNLOAD DATE ON" sets DATE
    // first.
    if (list.Items[i].Kind == ActionKind::Unload) unload = true;
  }
  if (!unload) return UnloadResult::NotAsked;
  return UnloadResidentCopy(unwritten) ? UnloadResult::Unloaded : UnloadResult::Refused;
}
