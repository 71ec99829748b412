// The host stand-ins of the platform: memory, ports, flags, service calls and
// lent buffers, all on the one HostMachine.
#include "platform/host/host_machine.h"

#include <cstring>

#include "platform/cpu.h"
#include "platform/int_call.h"
#include "platform/own_buffer.h"

// Routes memory, port and interrupt access to one shared object, whose installed functions play
// the hardware and DOS. Service calls pass registers in a frame; buffers are copied into the
// simulated segment first, and answers copied back by ReturnBuffer.
HostMachine Host;

// These values repeat the member initializers in the header; the two must agree.
void HostMachine::Reset() {
  std::memset(Memory, 0, sizeof Memory);
  Interrupt = nullptr;
  FarCall = nullptr;
  ReadCheck = nullptr;
  PortRead = nullptr;
  PortWrite = nullptr;
  Flags = InterruptFlag;
  OwnSegment = 0x1000;
  NextLoan = 0;
}

uint8_t PeekByte(FarPtr p) {
  if (Host.ReadCheck) Host.ReadCheck(p);
  return Host.At(p);
}
void PokeByte(FarPtr p, uint8_t value) { Host.At(p) = value; }

uint8_t InByte(uint16_t port) { return Host.PortRead ? Host.PortRead(port) : 0xFF; }
void OutByte(uint16_t port, uint8_t value) {
  if (Host.PortWrite) Host.PortWrite(port, value);
}

uint16_t SaveFlagsAndDisableInterrupts() {
  // The old word is returned, so nested InterruptsOff guards enable interrupts again only when the
  // outermost ends.
  const uint16_t flags = Host.Flags;
  Host.Flags &= static_cast<uint16_t>(~InterruptFlag);
  return flags;
}
void RestoreFlags(uint16_t flags) { Host.Flags = flags; }
void EnableInterrupts() { Host.Flags |= InterruptFlag; }
void DisableInterrupts() { Host.Flags &= static_cast<uint16_t>(~InterruptFlag); }

uint16_t OwnSegment() { return Host.OwnSegment; }

extern "C" void IntCall(uint8_t intNo, RegisterFrame& regs) {
  if (Host.Interrupt) Host.Interrupt(intNo, regs);
}

void CallHandler(FarPtr handler, RegisterFrame& regs) {
  if (Host.FarCall) Host.FarCall(handler, regs);
}

uint32_t DosCallAt(uint16_t ax, uint32_t at, uint16_t cx, uint16_t bx) {
  RegisterFrame regs = ServiceFrame(ax);
  regs.BX = bx;
  regs.CX = cx;
  regs.DX = static_cast<uint16_t>(at);
  regs.DS = static_cast<uint16_t>(at >> 16);
  // DosFreeMemory relies on this: 49h takes its block from ES.
  regs.ES = regs.DS;
  DosCall(regs);
  // Success with AX=0005h gives 00050001h, read as Ok and Value 5; on failure the low word is 0.
  return static_cast<uint32_t>(regs.AX) << 16 | (CallFailed(regs) ? 0 : 1);
}

uint32_t DosCallWith(uint16_t ax, uint16_t dx, uint16_t cx, uint16_t bx) {
  return DosCallAt(ax, static_cast<uint32_t>(Host.OwnSegment) << 16 | dx, cx, bx);
}

// Lent buffers follow one another through the program's segment, so the
// buffers of one call never overlap.
FarPtr LendBuffer(const void* data, uint16_t size) {
  // A loan never wraps: at FFF0h, 10h bytes still fit and NextLoan becomes 0, while 20h bytes
  // start over at 0.
  if (static_cast<uint32_t>(Host.NextLoan) + size > 0x10000) Host.NextLoan = 0;
  const FarPtr at = MakeFarPtr(Host.OwnSegment, Host.NextLoan);
  for (uint16_t i = 0; i != size; ++i) Host.At(FarAdvance(at, i)) = static_cast<const uint8_t*>(data)[i];
  Host.NextLoan = static_cast<uint16_t>(Host.NextLoan + size);
  return at;
}

void ReturnBuffer(void* data, FarPtr at, uint16_t size) {
  for (uint16_t i = 0; i != size; ++i) static_cast<uint8_t*>(data)[i] = Host.At(FarAdvance(at, i));
}
