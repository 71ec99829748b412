// How a buffer of ours is handed to DOS or the BIOS as a far address.
#pragma once
#include <stdint.h>

#include "platform/cpu.h"
#include "platform/far_memory.h"

#ifdef VUZ_TARGET_DOS

// Our data lies in our own segment: the far address is the buffer itself,
// and whatever the service wrote there is already in place.
inline FarPtr LendBuffer(const void* data, uint16_t /*size*/) { return MakeFarPtr(OwnSegment(), NearOffset(data)); }
inline void ReturnBuffer(void* /*data*/, FarPtr /*at*/, uint16_t /*size*/) {}

#else

// Natively the buffer is copied into the machine's memory, and copied back
// from there after the call.
FarPtr LendBuffer(const void* data, uint16_t size);
void ReturnBuffer(void* data, FarPtr at, uint16_t size);

#endif
