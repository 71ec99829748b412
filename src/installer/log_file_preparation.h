// Settling the log file before going resident: its name, its read-only
// attribute, and what to do with an existing file.
#pragma once

// Returns only when the log file exists and is closed; ends the program
// (exit code 1) otherwise.
void PrepareLogFile();
// Waits for one of the letters (either case) and returns it in upper case,
// echoed with a line end.
char AskChoice(const char* allowed);
