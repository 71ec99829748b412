// Finding a resident module through the chain, for the installer and VUZ.COM.
#pragma once
#include "platform/far_memory.h"
#include "resident/module_chain.h"

// The head of the chain, or nil when no resident program answers.
FarPtr FindModuleChain();

// The first record from the head whose name has the same bytes; or nil.
FarPtr FindModule(FarPtr name);

inline bool ModuleInstalled(FarPtr name) { return !IsNil(FindModule(name)); }

// The command entry a record publishes.
inline FarPtr ModuleEntry(FarPtr record) { return PeekFarPtr(FarAdvance(record, __builtin_offsetof(ModuleRecord, Entry))); }
