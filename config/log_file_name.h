// The name given after FILE, made fit for the logger.
#pragma once

#include "decode/counted_text.h"

// Appends to `full` the name in upper case with its drive and its whole
// directory, so that the logger keeps writing to the same file whatever the
// current directory is; makes sure the file can be written: a new file is
// created, an existing one only opened (its contents stay). False, after a
// message, when the name cannot serve.
bool SettleLogFileName(const CountedText& given, CountedText& full);
