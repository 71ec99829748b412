// Linking the program's module record at the head of the chain.
#include "installer/module_registration.h"

#include "resident/module_chain.h"
#include "resident/vector_slots.h"
#include "shared/module_lookup.h"

// Puts OwnModule before the current head of the module chain, linked both ways; ModuleRegistered
// makes a second call do nothing.
extern "C" void DefaultEntry();

void RegisterModule(FarPtr name, FarPtr entry) {
  if (ModuleRegistered) return;
  const FarPtr head = FindModuleChain();
  // The old head's back link must lead to our record; an empty chain has none to set.
  if (!IsNil(head)) PokeFarPtr(FarAdvance(head, ModulePrevOffset), MakeFarPtr(OwnSegment(), NearOffset(&OwnModule)));
  OwnModule.Next = head;
  OwnModule.Name = name;
  OwnModule.Prev = FarPtr{0, 0};
  OwnModule.Marker = ModuleMarker;
  OwnModule.Entry = IsNil(entry) ? OwnHandler(DefaultEntry) : entry;
  ModuleRegistered = 1;
}
