// The CPU state WorkloadCall sends with an INT 21h (and WorkloadSpin into a
// loop across timer ticks) and the state it comes back with. The offsets
// serve the assembly (workload_call.S) and are checked against the struct
// below.
#pragma once

#define STATE_EAX 0
#define STATE_EBX 4
#define STATE_ECX 8
#define STATE_EDX 12
#define STATE_ESI 16
#define STATE_EDI 20
#define STATE_EBP 24
#define STATE_ESP 28
#define STATE_EFLAGS 32
#define STATE_DS 36
#define STATE_ES 38
#define STATE_FS 40
#define STATE_GS 42
#define STATE_SS 44
#define STATE_SIZE 46

#ifndef __ASSEMBLER__
#include <stdint.h>

struct __attribute__((packed)) CallState {
  uint32_t EAX, EBX, ECX, EDX, ESI, EDI, EBP;
  uint32_t ESP;     // sent: its upper half (SP is the harness's); returned: as it came back
  uint32_t EFlags;  // sent: the flags the INT 21h starts with; returned: as it came back
  uint16_t DS, ES, FS, GS;
  uint16_t SS;  // returned only
};

static_assert(sizeof(CallState) == STATE_SIZE);
static_assert(__builtin_offsetof(CallState, EBP) == STATE_EBP);
static_assert(__builtin_offsetof(CallState, ESP) == STATE_ESP);
static_assert(__builtin_offsetof(CallState, EFlags) == STATE_EFLAGS);
static_assert(__builtin_offsetof(CallState, DS) == STATE_DS);
static_assert(__builtin_offsetof(CallState, GS) == STATE_GS);
static_assert(__builtin_offsetof(CallState, SS) == STATE_SS);

extern "C" {
void WorkloadCall(const CallState* sent);
// The same with INT 61h instead of INT 21h.
void WorkloadInt61(const CallState* sent);
// Where the INT of WorkloadCall and of WorkloadInt61 returns to.
void WorkloadCallReturn();
void WorkloadInt61Return();
// Instead of the INT 21h, a loop until WorkloadSpinTicks timer ticks have
// passed since the BIOS tick count was WorkloadSpinStart; interrupts as the
// flags sent have them.
void WorkloadSpin(const CallState* sent);
extern uint16_t WorkloadSpinStart, WorkloadSpinTicks;
extern CallState WorkloadReturned;
}
#endif
