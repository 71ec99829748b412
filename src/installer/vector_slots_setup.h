// Taking vectors over through the slots, and the table's start-up.
#pragma once
#include <stdint.h>

#include "platform/far_memory.h"
#include "resident/vector_slots.h"

// Clears the table and puts RestoreVectorsAtExit at the head of the exit
// chain; runs once at start-up, before anything else.
void VectorSlotsStartup();

// An interrupt taken over through a slot by one of our handlers.
struct HookDefinition {
  uint8_t IntNo;
  uint8_t Slot;
  void (*Handler)();
};

// Installs the `count` hooks in order; false at the first that fails.
bool InstallHooks(const HookDefinition* hooks, uint8_t count);
