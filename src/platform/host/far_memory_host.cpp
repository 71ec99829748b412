// Far memory on the host: a 1 MiB array.
#include "platform/far_memory.h"
#include "platform/host/host_platform.h"

uint8_t HostMemory[HostMemorySize] = {};

static uint32_t Linear(FarPtr p) { return ((static_cast<uint32_t>(p.Segment) << 4) + p.Offset) % HostMemorySize; }

uint8_t PeekByte(FarPtr p) { return HostMemory[Linear(p)]; }

void PokeByte(FarPtr p, uint8_t value) { HostMemory[Linear(p)] = value; }
