// The 8259 interrupt controller.
#include "testbed/pic.h"

namespace testbed {

int Pic::Deliverable() const {
  for (int irq = 0; irq < 8; ++irq) {
    uint8_t bit = static_cast<uint8_t>(1u << irq);
    if ((inService_ & bit) != 0) return -1;  // a line of higher or equal priority is in service
    if ((requested_ & bit) != 0 && (mask_ & bit) == 0) return irq;
  }
  return -1;
}

uint8_t Pic::Acknowledge(int irq) {
  uint8_t bit = static_cast<uint8_t>(1u << irq);
  requested_ = static_cast<uint8_t>(requested_ & ~bit);
  inService_ |= bit;
  return static_cast<uint8_t>(FirstIrqVector + irq);
}

uint8_t Pic::ReadPort(uint16_t port) const {
  if ((port & 1) != 0) return mask_;
  return readInService_ ? inService_ : requested_;
}

bool Pic::WritePort(uint16_t port, uint8_t value) {
  if ((port & 1) != 0) {
    mask_ = value;
    return false;
  }
  if ((value & 0x98) == 0x08) {  // OCW3: with RR set, RIS chooses the register the command port reads
    if ((value & 0x02) != 0) readInService_ = (value & 0x01) != 0;
    return false;
  }
  if (value == 0x20) {  // non-specific EOI: the highest-priority line in service
    for (int irq = 0; irq < 8; ++irq)
      if ((inService_ & (1u << irq)) != 0) {
        inService_ = static_cast<uint8_t>(inService_ & ~(1u << irq));
        return true;
      }
    return false;
  }
  if ((value & 0xF8) == 0x60) {  // specific EOI
    inService_ = static_cast<uint8_t>(inService_ & ~(1u << (value & 7)));
    return true;
  }
  return false;  // initialisation words: the BIOS has set the controller up already
}

}  // namespace testbed
