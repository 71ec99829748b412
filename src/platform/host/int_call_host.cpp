// Service calls on the host: answered by the test's handler.
#include "platform/host/host_platform.h"
#include "platform/int_call.h"

HostInterruptHandler HostInterrupts = nullptr;

extern "C" void IntCall(uint8_t intNo, RegisterFrame& regs) {
  if (HostInterrupts != nullptr) HostInterrupts(intNo, regs);
}
