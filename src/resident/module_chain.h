// The chain of resident modules, through which programs of this kind find one
// another and reach a resident copy's command entry: the record layout, and
// the program's own record, which leaves the chain when the copy unloads.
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
constexpr uint16_t ModuleNextOffset = __builtin_offsetof(ModuleRecord, Next);
constexpr uint16_t ModulePrevOffset = __builtin_offsetof(ModuleRecord, Prev);

extern "C" {
extern ModuleRecord OwnModule;
extern uint8_t ModuleRegistered;
}

// Unlinks OwnModule from the chain, if it is linked. Finding a module and
// linking into the chain: shared/module_lookup.h, installer/module_registration.h.
void UnregisterModule();
