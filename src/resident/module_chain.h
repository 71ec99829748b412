// The chain of resident modules: how programs of this kind find one another
// and reach a resident copy's command entry.
#pragma once
#include <stdint.h>

#include "platform/far_memory.h"
#include "resident/module_record_layout.h"

// Read and written by other programs in memory: the layout is fixed.
struct ModuleRecord {
  FarPtr Name;      // a length byte, then the characters
  uint16_t Marker;  // always 0400h
  FarPtr Entry;     // the command entry, an interrupt-style routine (IRET)
  FarPtr Next;      // the next older record; nil at the oldest
  FarPtr Prev;      // the next newer record; nil at the head
};

static_assert(sizeof(ModuleRecord) == MODULE_SIZE);
static_assert(__builtin_offsetof(ModuleRecord, Name) == MODULE_NAME);
static_assert(__builtin_offsetof(ModuleRecord, Marker) == MODULE_MARKER);
static_assert(__builtin_offsetof(ModuleRecord, Entry) == MODULE_ENTRY);
static_assert(__builtin_offsetof(ModuleRecord, Next) == MODULE_NEXT);
static_assert(__builtin_offsetof(ModuleRecord, Prev) == MODULE_PREV);

constexpr uint16_t ModuleMarker = 0x0400;

extern "C" {
extern ModuleRecord OwnModule;
extern uint8_t ModuleRegistered;
}

// Links OwnModule at the head of the chain; nil entry: one that does nothing.
void RegisterModule(FarPtr name, FarPtr entry);
void UnregisterModule();
// The head of the chain, or nil when no resident program answers.
FarPtr FindModuleChain();
// The first record from the head whose name has the same bytes; or nil.
FarPtr FindModule(FarPtr name);
inline bool ModuleInstalled(FarPtr name) { return !IsNil(FindModule(name)); }
// The command entry a record publishes.
inline FarPtr ModuleEntry(FarPtr record) { return PeekFarPtr(FarAdvance(record, __builtin_offsetof(ModuleRecord, Entry))); }
