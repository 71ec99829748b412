// VUZ's command line, read into a list of changes before any is made.
#pragma once
#include <stdint.h>

#include "shared/parameters.h"

enum class ActionKind : uint8_t {
  Command,   // one call of the command entry with Ah, Al, Bx
  Select,    // functions First to Last selected: the loggable ones
  Deselect,  // functions First to Last deselected
  Default,   // the start-up selection of functions
  LogFile,   // the log file named by LogFileArgument
  Only,      // the ONLY filter: OnlyArgument
  Unload,
  Help,
  Watch,       // interrupt Al watched
  Unwatch,     // interrupt Al no longer watched
  UnwatchAll,  // every watch ended
};

struct Action {
  ActionKind Kind;
  uint8_t Ah;
  uint8_t Al;  // Select, Deselect: the first function
  uint8_t Last;
  uint16_t Bx;
};

// A command tail holds at most 127 characters: 64 arguments.
constexpr uint8_t MaxActions = 64;

struct ActionList {
  Action Items[MaxActions];
  uint8_t Count;
};

// The name given after FILE, as typed.
extern FixedText<MaxParameter> LogFileArgument;

// The program given after ONLY, upper-cased, with its "+"; empty for "*".
extern FixedText<MaxParameter> OnlyArgument;

// Reads the whole command line. On a bad argument: writes a message that
// names it and returns false.
bool ReadArguments(ActionList& list);

// Writes "<argument> <value>: <why>" (without a value: "<argument>: <why>")
// and the hint to the syntax.
void RejectArgument(const CountedText& argument, const char* why, const CountedText* value = nullptr);
