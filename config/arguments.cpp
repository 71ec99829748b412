// Parsing VUZ's command line: keywords in either case, "/" or "-" allowed in
// front of them, "+nn" and "-nn" (hex) for functions.
#include "arguments.h"

#include "capture/commands.h"
#include "capture/log_line.h"
#include "decode/value_format.h"
#include "keywords.h"
#include "shared/console.h"

// Turns the words of the command line into a list of actions, in the order typed, without calling
// the resident copy. ReadAll fetches a parameter, Read splits function selections from keywords,
// and ReadKeyword or its helpers fetch the values that follow and append the action. Names do not
// fit in an action, so FILE and ONLY leave theirs in two global texts, which must stay as they are
// until the actions are carried out. The first bad argument stops the reading with a message.
constinit FixedText<MaxParameter> LogFileArgument{};
constinit FixedText<MaxParameter> OnlyArgument{};

namespace {

using Argument = FixedText<MaxParameter>;

int HexDigit(char c) {
  c = UpperCaseChar(c);
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One or two hex digits at `at`; moves `at` past them. -1 when there are none.
int HexNumber(const CountedText& text, uint8_t& at) {
  // Stays -1 until a digit has been taken, so that "0" and no number at all remain distinct. "2F"
  // gives 2, then 2 * 16 + 15 = 47. The loop ends after two digits even when a third follows;
  // callers compare `at` with the length to refuse "123".
  int value = -1;
  for (uint8_t digits = 0; digits != 2 && at < text.Length; ++digits) {
    const int digit = HexDigit(text.Chars()[at]);
    if (digit < 0) break;
    value = (value < 0 ? 0 : value * 16) + digit;
    ++at;
  }
  return value;
}

// "nn" or "nn-mm" from the second character on, lowest first: `action`
// gets the range. False when the argument is not of that form.
bool FunctionRange(const CountedText& text, Action& action) {
  uint8_t at = 1;
  const int first = HexNumber(text, at);
  int last = first;
  if (at < text.Length && text.Chars()[at] == '-') {
    ++at;
    last = HexNumber(text, at);
  }
  // Without a digit after the "-", `last` is -1 and so below `first`; the same test refuses
  // "0C-01". The test of `at` refuses leftovers: "-DATE" reads DA, stops at T, and Read goes on to
  // try it as a keyword. `action` is written only on success.
  if (first < 0 || last < first || at != text.Length) return false;
  action.Al = static_cast<uint8_t>(first);
  action.Last = static_cast<uint8_t>(last);
  return true;
}

// A decimal number from 0 to 65535.
bool Decimal(const CountedText& text, uint16_t& value) {
  uint32_t n = 0;
  for (uint8_t i = 0; i != text.Length; ++i) {
    const char c = text.Chars()[i];
    if (c < '0' || c > '9') return false;
    n = n * 10 + static_cast<uint32_t>(c - '0');
    // Tested after each digit, so `n` stays below 655360 and cannot wrap however long the text is.
    if (n > 0xFFFF) return false;
  }
  value = static_cast<uint16_t>(n);
  return text.Length != 0;
}

// "*", or a name of 1 to 8 characters as the program column shows it,
// with "+" after it for the programs it starts too.
bool OnlyFilterText(const CountedText& text) {
  if (text.Length == 1 && text.Chars()[0] == '*') return true;
  // For "EDIT+" `name` is 4. A lone "+" gives 0 and is refused.
  const uint8_t name = text.Length != 0 && text.Chars()[text.Length - 1] == '+' ? text.Length - 1 : text.Length;
  if (name == 0 || name > ProgramNameLength) return false;
  for (uint8_t i = 0; i != name; ++i) {
    const char c = text.Chars()[i];
    // An inner "*" or "+" fails here, so an accepted text that starts with "*" is "*" alone;
    // ReadKeyword relies on this when it looks at the first character only.
    if (c == '*' || c == '+' || c == '.' || c == '\\' || c == ':') return false;
  }
  return true;
}

class Reader {
 public:
  explicit Reader(ActionList& list) : list_(list) {}
  bool ReadAll();

 private:
  bool Read(const Argument& argument);
  bool ReadKeyword(const Argument& argument, uint8_t from);
  bool ReadSwitch(const Argument& argument, const SwitchKeyword& keyword);
  bool ReadValue(const Argument& argument, const char* why);
  bool ReadInterrupts(const Argument& argument, ActionKind kind);
  bool Add(Action action) {
    // No bounds test here: ReadAll tests the count before each argument, ReadInterrupts before
    // each number, and no other argument adds more than one action.
    list_.Items[list_.Count++] = action;
    return true;
  }

  Parameters parameters_;
  ActionList& list_;
  Argument value_;  // the parameter after a keyword
  bool fileGiven_ = false;
  bool pending_ = false;  // value_ holds a parameter not yet read
};

bool Reader::ReadAll() {
  list_.Count = 0;
  Argument argument;
  while (list_.Count != MaxActions) {
    if (pending_) {
      pending_ = false;
      // Copied, because reading this argument may fetch its own value into value_: in "WATCH 33
      // DATE ON", DATE is left over and ON then overwrites it.
      ClearText(argument);
      AppendText(argument, value_);
    } else if (!parameters_.Next(argument)) {
      break;
    }
    if (!Read(argument)) return false;
  }
  return true;
}

// WATCH and UNWATCH: one or more interrupt numbers in hex after them (for
// UNWATCH also ALL). The first parameter that is none is read on its own.
bool Reader::ReadInterrupts(const Argument& argument, ActionKind kind) {
  const char* why = kind == ActionKind::Watch ? "give interrupt numbers in hex after it, such as 33 or 2F"
                                              : "give watched interrupt numbers in hex, or ALL, after it";
  if (!ReadValue(argument, why)) return false;
  if (kind == ActionKind::Unwatch && IsKeyword(value_, 0, "ALL")) return Add({ActionKind::UnwatchAll, 0, 0, 0, 0});
  bool any = false;
  for (;;) {
    uint8_t at = 0;
    const int n = HexNumber(value_, at);
    if (n < 0 || at != value_.Length) break;
    if (list_.Count == MaxActions) return true;
    Add({kind, 0, static_cast<uint8_t>(n), 0, 0});
    any = true;
    if (!parameters_.Next(value_)) return true;
  }
  // The first parameter must be a number; a later one that is not belongs to the next argument.
  if (!any) {
    RejectArgument(argument, why, &value_);
    return false;
  }
  pending_ = true;
  return true;
}

// The parameter after `argument` into value_; without one, a message.
bool Reader::ReadValue(const Argument& argument, const char* why) {
  if (parameters_.Next(value_)) return true;
  RejectArgument(argument, why);
  return false;
}

bool Reader::Read(const Argument& argument) {
  const char lead = argument.Chars()[0];
  Action action{ActionKind::Select, 0, 0, 0, 0};
  if (lead == '+' || lead == '-') {
    // Al stays 0, which with Last = FF covers all 256 functions.
    if (IsKeyword(argument, 1, "ALL")) {
      action.Last = 0xFF;
    } else if (!FunctionRange(argument, action)) {
      // A "-" may also introduce a keyword, as in "-FILE"; a "+" may not, so there it is an error.
      if (lead == '-') return ReadKeyword(argument, 1);
      RejectArgument(argument, "give a DOS function number in hex, 00 to FF, or a range such as 01-0C");
      return false;
    }
    if (lead == '-') action.Kind = ActionKind::Deselect;
    return Add(action);
  }
  return ReadKeyword(argument, lead == '/' ? 1 : 0);
}

bool Reader::ReadKeyword(const Argument& argument, uint8_t from) {
  for (const SwitchKeyword& keyword : SwitchKeywords)
    if (IsKeyword(argument, from, keyword.Name)) return ReadSwitch(argument, keyword);
  if (IsKeyword(argument, from, "?")) return Add({ActionKind::Help, 0, 0, 0, 0});
  if (IsKeyword(argument, from, "DEFAULT")) return Add({ActionKind::Default, 0, 0, 0, 0});
  if (IsKeyword(argument, from, "CLEAR")) return Add({ActionKind::Command, Command::ClearLog, 0, 0, 0});
  if (IsKeyword(argument, from, "UNLOAD")) return Add({ActionKind::Unload, 0, 0, 0, 0});
  if (IsKeyword(argument, from, WatchKeyword)) return ReadInterrupts(argument, ActionKind::Watch);
  if (IsKeyword(argument, from, "UNWATCH")) return ReadInterrupts(argument, ActionKind::Unwatch);
  if (IsKeyword(argument, from, RepeatKeyword)) {
    uint16_t limit = 0;
    if (!ReadValue(argument, "give the number of alike lines, 0 to 65535, after it")) return false;
    // The limit travels in Bx, since 65535 does not fit in Al.
    if (Decimal(value_, limit)) return Add({ActionKind::Command, Command::SetRepeatLimit, 0, 0, limit});
    RejectArgument(argument, "give the number of alike lines, 0 to 65535, after it", &value_);
    return false;
  }
  if (IsKeyword(argument, from, FileKeyword)) {
    if (!ReadValue(argument, "give the log file's name after it")) return false;
    // LogFileArgument holds one name, so a second FILE would replace the name the first action
    // refers to.
    if (fileGiven_) {
      RejectArgument(argument, "give one log file only", &value_);
      return false;
    }
    fileGiven_ = true;
    ClearText(LogFileArgument);
    AppendText(LogFileArgument, value_);
    return Add({ActionKind::LogFile, 0, 0, 0, 0});
  }
  if (IsKeyword(argument, from, OnlyKeyword)) {
    static constexpr char why[] = "give a program's name (up to 8 characters), + after it for the programs it starts too, or *";
    if (!ReadValue(argument, why)) return false;
    if (!OnlyFilterText(value_)) {
      RejectArgument(argument, why, &value_);
      return false;
    }
    ClearText(OnlyArgument);
    if (value_.Chars()[0] != '*') AppendText(OnlyArgument, value_);
    UpperCaseText(OnlyArgument);
    return Add({ActionKind::Only, 0, 0, 0, 0});
  }
  RejectArgument(argument, "not a setting of VUZ");
  return false;
}

bool Reader::ReadSwitch(const Argument& argument, const SwitchKeyword& keyword) {
  if (!ReadValue(argument, "give ON or OFF after it")) return false;
  uint8_t on;
  if (IsKeyword(value_, 0, "ON")) {
    on = 1;
  } else if (IsKeyword(value_, 0, "OFF")) {
    on = 0;
  } else {
    RejectArgument(argument, "give ON or OFF after it", &value_);
    return false;
  }
  Action action{ActionKind::Command, keyword.Set, on, 0, 0};
  // "INT25 ON" becomes Al = the selector, Bx = 1; "DATE OFF" becomes Al = 0, Bx = 0.
  if (keyword.Set == Command::SetMonitor) {
    action.Al = keyword.Selector;
    action.Bx = on;
  }
  return Add(action);
}

}  // namespace

// The message ends with "Nothing was changed", so call this only before MakeChanges has begun.
void RejectArgument(const CountedText& argument, const char* why, const CountedText* value) {
  WriteCounted(argument);
  if (value != nullptr) {
    WriteString(" ");
    WriteCounted(*value);
  }
  WriteString(": ");
  WriteLine(why);
  WriteLine("Nothing was changed. Type VUZ ? for the syntax.");
}

bool ReadArguments(ActionList& list) { return Reader(list).ReadAll(); }
