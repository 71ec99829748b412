// The chain of resident modules, through which programs of this kind find one
// another and reach a resident copy's command entry: the record layout, and
// the program's own record, which leaves the chain when the copy unloads.
#pragma once
#include <stdint.h>

#include "platform/far_memory.h"

// Read and written by other programs in memory: the layout is fixed.
struct ModuleRecord {
  FarPtr Name;      // a length byte, then the characters
  uint16_t Marker;  // always 0400h
  FarPtr Entry;     // the command entry, an interrupt-style routine (IRET)
  FarPtr Next;      // the next older record; nil at the oldest
  FarPtr Prev;      // the next newer record; nil at the head
};

static_assert(sizeof(ModuleRecord) == 18);
static_assert(__builtin_offsetof(ModuleRecord, Prev) == 14);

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
