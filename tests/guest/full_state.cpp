// Guest program FULLSTAT.COM: whether a program's whole CPU state survives
// what a resident program does while it runs. It sets every general
// register in full (ESP's upper half too, SP unchanged), FS and GS canaries
// and EFLAGS with DF, IF and AC, then makes three INT 21h calls (30h,
// which a logger logs), then spins across timer ticks, once for each number
// of ticks its command line gives, so that a resident program's timer-driven
// work (writing out the lines the calls left, a typed hotkey) interrupts it.
// The calls start right after a tick and the first spin right after them:
// their lines still wait when it starts.
//
// With "I" first on its command line, the three calls are INT 61h instead
// (whatever handler the vector holds, with AX = 3000h as well).
//
// One line per step, the spins numbered from 1: "calls: kept", or "spin 1:
// changed ESP FS", naming what came back other than it went in. Exit code
// 0 when everything was kept.
#include "guest_output.h"
#include "platform/cpu.h"
#include "platform/exit_chain.h"
#include "platform/far_memory.h"
#include "workload_call.h"

namespace {

constexpr uint16_t CommandTail = 0x0080;
constexpr FarPtr TickCount = MakeFarPtr(0x0040, 0x006C);
constexpr uint32_t ArithmeticFlags = 0x08D5;  // CF, PF, AF, ZF, SF, OF: the calls and the loop set them

// EFLAGS as the CPU takes them: a bit it cannot set (AC on a 386) is not
// the resident program's doing.
uint32_t AsTaken(uint32_t flags) {
  uint32_t taken;
  asm volatile("pushfl\n\tpushl %1\n\tpopfl\n\tpushfl\n\tpopl %0\n\tpopfl" : "=r"(taken) : "r"(flags) : "cc");
  return taken;
}

CallState Sent(uint16_t ax) {
  CallState sent{};
  sent.EAX = 0xA1A10000u | ax;
  sent.EBX = 0xB2B2B0B0u;
  sent.ECX = 0xC3C3C0C0u;
  sent.EDX = 0xD4D4D0D0u;
  sent.ESI = 0xE5E55151u;
  sent.EDI = 0xF6F6D1D1u;
  sent.EBP = 0x9797BBBBu;
  sent.ESP = 0x08080000u;
  sent.EFlags = AsTaken(0x00040602u);  // AC, DF, IF; not ID, which DOSBox drops at every interrupt
  sent.DS = sent.ES = OwnSegment();
  sent.FS = 0xFEDC;
  sent.GS = 0xE00D;
  return sent;
}

constexpr const char* Names[] = {"EAX", "EBX", "ECX", "EDX", "ESI", "EDI", "EBP",
                                 "ESP", "EFLAGS", "DS", "ES", "FS", "GS", "SS"};

// A bit for each of Names that `out` has other than `sent`, but for the
// arithmetic flags and the low words of the registers in `results` (bits 0
// to 2: EAX, EBX, ECX).
uint16_t Changed(const CallState& sent, const CallState& out, uint16_t results = 0) {
  const uint32_t wide[][2] = {{sent.EAX, out.EAX},
                              {sent.EBX, out.EBX},
                              {sent.ECX, out.ECX},
                              {sent.EDX, out.EDX},
                              {sent.ESI, out.ESI},
                              {sent.EDI, out.EDI},
                              {sent.EBP, out.EBP},
                              {sent.ESP >> 16, out.ESP >> 16},
                              {sent.EFlags & ~ArithmeticFlags, out.EFlags & ~ArithmeticFlags},
                              {sent.DS, out.DS},
                              {sent.ES, out.ES},
                              {sent.FS, out.FS},
                              {sent.GS, out.GS},
                              {OwnSegment(), out.SS}};
  uint16_t changed = 0;
  for (uint16_t i = 0; i != sizeof wide / sizeof wide[0]; ++i) {
    const uint32_t mask = (results & 1u << i) != 0 ? 0xFFFF0000u : 0xFFFFFFFFu;
    if (((wide[i][0] ^ wide[i][1]) & mask) != 0) changed = static_cast<uint16_t>(changed | 1u << i);
  }
  return changed;
}

void Report(const char* step, uint16_t changed) {
  Write(step);
  Write(changed == 0 ? ": kept" : ": changed");
  for (uint16_t i = 0; i != sizeof Names / sizeof Names[0]; ++i) {
    if ((changed & 1u << i) == 0) continue;
    Write(" ");
    Write(Names[i]);
  }
  Write("\r\n");
}

// Three calls of 30h, which gives its results in AX, BX and CX, right after a tick.
uint16_t Calls(void (*call)(const CallState*)) {
  for (const uint16_t tick = PeekWord(TickCount); PeekWord(TickCount) == tick;) {
  }
  uint16_t changed = 0;
  for (int i = 0; i != 3; ++i) {
    const CallState sent = Sent(0x3000);
    call(&sent);
    changed = static_cast<uint16_t>(changed | Changed(sent, WorkloadReturned, 0x7));
  }
  return changed;
}

uint16_t Spin(uint16_t ticks) {
  const CallState sent = Sent(0);
  WorkloadSpinTicks = ticks;
  WorkloadSpinStart = PeekWord(TickCount);
  WorkloadSpin(&sent);
  return Changed(sent, WorkloadReturned);
}

// The numbers of the command line, up to nine.
uint16_t TicksToSpin(uint16_t (&ticks)[9]) {
  const uint8_t length = PeekByte(MakeFarPtr(OwnSegment(), CommandTail));
  uint16_t count = 0;
  uint16_t number = 0;
  for (uint8_t i = 1; i <= length + 1 && count != 9; ++i) {  // one past the end reads as a blank
    const uint8_t c = i <= length ? PeekByte(MakeFarPtr(OwnSegment(), static_cast<uint16_t>(CommandTail + i))) : ' ';
    if (c >= '0' && c <= '9') {
      number = static_cast<uint16_t>(number * 10 + (c - '0'));
    } else if (number != 0) {
      ticks[count++] = number;
      number = 0;
    }
  }
  return count;
}

}  // namespace

extern "C" [[noreturn]] void ProgramMain() {
  uint16_t ticks[9];
  const uint16_t spins = TicksToSpin(ticks);
  const bool int61 = PeekByte(MakeFarPtr(OwnSegment(), CommandTail)) >= 2 &&
                     PeekByte(MakeFarPtr(OwnSegment(), CommandTail + 2)) == 'I';
  const uint16_t calls = Calls(int61 ? WorkloadInt61 : WorkloadCall);
  uint16_t changed = calls;
  char step[] = "spin 1";
  for (uint16_t i = 0; i != spins; ++i) {
    const uint16_t spin = Spin(ticks[i]);
    if (i == 0) Report("calls", calls);
    step[5] = static_cast<char>('1' + i);
    Report(step, spin);
    changed = static_cast<uint16_t>(changed | spin);
  }
  if (spins == 0) Report("calls", calls);
  Halt(changed == 0 ? 0 : 1);
}
