// Checking and making the changes of VUZ's command line on the resident copy.
#pragma once

#include "arguments.h"

// What only the copy can tell: whether it can log the functions to be
// selected; and whether the log file can be written. False after a message;
// nothing has been changed then.
bool CheckChanges(const ActionList& list);

enum class UnloadResult : uint8_t { NotAsked, Unloaded, Refused };

// Makes the changes in the order given; an unload comes after all others.
// Unloaded: `unwritten` gets the lines that did not reach the log file.
// `unwatchRefused`: an UNWATCH was refused (and said so).
UnloadResult MakeChanges(const ActionList& list, uint32_t& unwritten, bool& unwatchRefused);
