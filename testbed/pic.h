// The 8259 interrupt controller: requests, in-service bits, mask, end of
// interrupt, and the OCW3 choice of the register its command port reads.
#pragma once
#include <stdint.h>

namespace testbed {

class Pic {
 public:
  void Raise(int irq) { requested_ |= static_cast<uint8_t>(1u << irq); }

  // The IRQ the controller would present to the CPU now, or -1: the
  // lowest-numbered unmasked request above every line in service.
  int Deliverable() const;

  // The CPU takes the interrupt: the request becomes in service.
  uint8_t Acknowledge(int irq);

  bool InService(int irq) const { return (inService_ & (1u << irq)) != 0; }
  bool Requested(int irq) const { return (requested_ & (1u << irq)) != 0; }

  // The command port (20h, A0h) reads the request or the in-service
  // register, as the last OCW3 chose (the requests at first); the data port
  // (21h, A1h) reads the mask.
  uint8_t ReadPort(uint16_t port) const;
  // Returns true when an end of interrupt cleared an in-service bit.
  bool WritePort(uint16_t port, uint8_t value);

 private:
  uint8_t requested_ = 0;
  uint8_t inService_ = 0;
  uint8_t mask_ = 0;
  bool readInService_ = false;
};

constexpr uint8_t IrqTimer = 0;
constexpr uint8_t IrqKeyboard = 1;
constexpr uint8_t FirstIrqVector = 0x08;

}  // namespace testbed
