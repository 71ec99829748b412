// Ports, interrupt flag and own segment on the host.
#include "platform/cpu.h"
#include "platform/host/host_platform.h"

// Lets port and interrupt-flag code run natively: port access goes through two replaceable
// function pointers, and the interrupt state is one bit of a shared flags word. Without a reader a
// port gives FFh; without a writer, output is dropped.
HostPortReader HostPortReads = nullptr;
HostPortWriter HostPortWrites = nullptr;
uint16_t HostFlags = InterruptFlag;
uint16_t HostOwnSegment = 0x1000;

uint8_t InByte(uint16_t port) { return HostPortReads != nullptr ? HostPortReads(port) : 0xFF; }

void OutByte(uint16_t port, uint8_t value) {
  if (HostPortWrites != nullptr) HostPortWrites(port, value);
}

uint16_t SaveFlagsAndDisableInterrupts() {
  uint16_t flags = HostFlags;
  HostFlags &= static_cast<uint16_t>(~InterruptFlag);
  return flags;
}

void RestoreFlags(uint16_t flags) { HostFlags = flags; }

void EnableInterrupts() { HostFlags |= InterruptFlag; }

uint16_t OwnSegment() { return HostOwnSegment; }
