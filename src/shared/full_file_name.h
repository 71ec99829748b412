// A file name made full: drive, root and current directory in front of a
// name that lacks them, as both programs store names for later use.
#pragma once

#include "decode/counted_text.h"

// Appends the full form of `given` to `full`; returns what is wrong with the
// name, or none.
const char* CompleteFileName(const CountedText& given, CountedText& full);
