// Calling DOS and BIOS services: a register frame in, the results back in it.
#pragma once
#include <stdint.h>

#include "platform/register_frame.h"

// Calls interrupt `intNo` through its vector as the INT instruction would:
// loads AX..DI, BP, DS, ES and the low byte of Flags (CF preset by the caller
// is what a service that does nothing leaves), and stores every register and
// the whole returned flags word back. IP and CS are not touched.
extern "C" void IntCall(uint8_t intNo, RegisterFrame& regs);

// A frame with every register zero and CF set, so that a service that is
// absent does not read as success.
inline RegisterFrame ServiceFrame(uint16_t ax) {
  RegisterFrame regs{};
  regs.AX = ax;
  regs.Flags = CarryFlag;
  return regs;
}

inline void DosCall(RegisterFrame& regs) { IntCall(0x21, regs); }

inline bool CallFailed(const RegisterFrame& regs) { return (regs.Flags & CarryFlag) != 0; }
