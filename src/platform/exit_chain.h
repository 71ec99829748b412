// The program's exit-handler chain and its one way out to DOS.
#pragma once
#include <stdint.h>

using ExitHandler = void (*)();

// All of it is installer-only: a resident copy never ends through it.

// Head of the chain. A handler registers by keeping the previous head and
// putting itself there; when it runs it makes the kept handler the head
// again, so that the chain goes on with it.
extern ExitHandler ExitProc;

// The exit code that Halt hands to DOS; exit handlers may read it.
extern uint8_t ExitCode;

// Runs the exit handlers, newest first, then ends the program (INT 21h 4Ch).
[[noreturn]] void Halt(uint8_t code);
