// Linking the program's module record into the chain.
#pragma once
#include "platform/far_memory.h"

// Links OwnModule at the head of the chain; nil entry: one that does nothing.
void RegisterModule(FarPtr name, FarPtr entry);
