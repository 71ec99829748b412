// The vector slot table.
#include "resident/vector_slots.h"

constinit VectorSlot VectorSlots[VectorSlotCount + 1] = {};
