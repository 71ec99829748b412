// The CPU state WorkloadCall sends with an INT 21h and the state it comes
// back with. The offsets serve the assembly (workload_call.S) and are checked
// against the struct below.
#pragma once

#define STATE_EAX 0
#define STATE_EBX 4
#define STATE_ECX 8
#define STATE_EDX 12
#define STATE_ESI 16
#define STATE_EDI 20
#define STATE_EBP 24
#define STATE_DS 28
#define STATE_ES 30
#define STATE_FS 32
#define STATE_GS 34
#define STATE_FLAGS 36
#define STATE_SS 38
#define STATE_SP 40
#define STATE_SIZE 42

#ifndef __ASSEMBLER__
#include <stdint.h>

struct __attribute__((packed)) CallState {
  uint32_t EAX, EBX, ECX, EDX, ESI, EDI, EBP;
  uint16_t DS, ES, FS, GS;
  uint16_t Flags;  // sent: the flags the INT 21h starts with; returned: as it came back
  uint16_t SS, SP;  // returned only
};

static_assert(sizeof(CallState) == STATE_SIZE);
static_assert(__builtin_offsetof(CallState, EBP) == STATE_EBP);
static_assert(__builtin_offsetof(CallState, DS) == STATE_DS);
static_assert(__builtin_offsetof(CallState, GS) == STATE_GS);
static_assert(__builtin_offsetof(CallState, Flags) == STATE_FLAGS);
static_assert(__builtin_offsetof(CallState, SP) == STATE_SP);

extern "C" {
void WorkloadCall(const CallState* sent);
extern CallState WorkloadReturned;
}
#endif
