// The logger's INT 21h hook and the stack its logging runs on.
#pragma once

#include "platform/sections.h"

constexpr unsigned LoggerStackSize = 4095;
extern char LoggerStack[LoggerStackSize];

extern "C" void DosCallHook();
