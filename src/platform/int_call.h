// Calling DOS, the BIOS and saved handlers: a register frame in, the results
// back in it.
#pragma once
#include <stdint.h>

#include "platform/cpu.h"
#include "platform/far_memory.h"
#include "platform/register_frame.h"

// Both calls work as the INT instruction would. They load AX..DI, BP, DS, ES
// and the low byte of Flags (CF, ZF, SF, AF, PF) from the frame, push a flags
// word with the caller's interrupt state and enter the handler with
// interrupts disabled. When the handler returns (IRET, or RETF 2) they store
// AX..DI, BP, DS, ES and the low byte of the returned flags into the frame;
// the frame's high flags byte, IP and CS are left alone. The caller's flags,
// interrupt state included, segment registers and 32-bit registers are as
// before the call; DF is clear.

// Through the vector table: the handler INT intNo would reach.
extern "C" void IntCall(uint8_t intNo, RegisterFrame& regs);

#ifdef VUZ_TARGET_DOS
// The handler at a saved address, never through the vector table, so that a
// hook calling its predecessor cannot come back into itself.
extern "C" void CallFarHandler(uint32_t handler, RegisterFrame& regs);
inline void CallHandler(FarPtr handler, RegisterFrame& regs) {
  CallFarHandler(handler.Offset | static_cast<uint32_t>(handler.Segment) << 16, regs);
}
#else
void CallHandler(FarPtr handler, RegisterFrame& regs);
#endif

// A frame for a service call: DS and ES our own segment, every other register
// zero and CF set, so that a service that is absent does not read as success.
[[gnu::noinline]] inline RegisterFrame ServiceFrame(uint16_t ax) {
  RegisterFrame regs{};
  regs.AX = ax;
  regs.DS = OwnSegment();
  regs.ES = regs.DS;
  regs.Flags = CarryFlag;
  return regs;
}

// INT 21h for the program itself. Meanwhile GuardFlags.OwnDosCall is raised,
// and the logger's INT 21h hook passes every call on unlogged, whatever is
// selected. All of the resident copy's own DOS calls come through here, but
// DosGetPsp, which raises the byte itself, and 31h, which never comes back
// and so must not raise it.
#ifdef VUZ_TARGET_DOS
extern "C" void DosCall(RegisterFrame& regs);
// Any other interrupt the resident copy calls for itself (the mouse driver
// around a popup), with OwnDosCall raised the same way, so that a watch of
// that interrupt does not log it.
extern "C" void OwnIntCall(uint8_t intNo, RegisterFrame& regs);
#else
inline void DosCall(RegisterFrame& regs) { IntCall(0x21, regs); }
inline void OwnIntCall(uint8_t intNo, RegisterFrame& regs) { IntCall(intNo, regs); }
#endif

// DosCall for the typed services, with the registers as arguments: AX, DS:DX
// (DosCallAt: `at`, offset | segment << 16; DosCallWith: DX in our segment),
// ES = DS, CX, BX, CF set. Returns AX << 16, | 1 when CF came back clear.
// The registers that are not arguments have no set value; the caller's
// registers, segment registers and flags come back as IntCall leaves them.
#ifdef VUZ_TARGET_DOS
extern "C" uint32_t DosCallAt(uint16_t ax, uint32_t at, uint16_t cx, uint16_t bx);
extern "C" uint32_t DosCallWith(uint16_t ax, uint16_t dx, uint16_t cx, uint16_t bx);
#else
uint32_t DosCallAt(uint16_t ax, uint32_t at, uint16_t cx, uint16_t bx);
uint32_t DosCallWith(uint16_t ax, uint16_t dx, uint16_t cx, uint16_t bx);
#endif

inline bool CallFailed(const RegisterFrame& regs) { return (regs.Flags & CarryFlag) != 0; }
