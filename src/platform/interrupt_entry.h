/* The one way from an interrupt into C++. A hook's stub pushes the address of
   its InterruptEntryPoint and jumps to InterruptEntry, which saves the
   interrupted registers as a RegisterFrame on the interrupted stack, marks
   the entry point busy, switches to the entry point's stack with DS = ES =
   SS = our segment and DF clear, and calls the handler with a copy of the
   frame there. The copy goes back onto the interrupted stack afterwards;
   then the registers are reloaded from it and the interrupt returns, or goes
   on to the previous handler with them. An interrupt that arrives while its
   entry point is busy goes straight on to the previous handler (or returns,
   when there is none), so a handler's stack is never used twice at once.
   Kept for the interrupted program on the handler's stack: its SS and whole
   ESP, the upper halves of EAX, ECX and EDX, FS and GS; the handler keeps
   EBX, ESI, EDI and EBP, and no code here writes the upper half of EFLAGS.

   A stub, in assembly:
       HookName:  pushw $HookNameEntry
                  jmp   InterruptEntry                                     */
#pragma once

#define ENTRY_HANDLER 0
#define ENTRY_STACK_TOP 4
#define ENTRY_BUSY 8
#define ENTRY_PREVIOUS 12

#ifndef __ASSEMBLER__
#include <stdint.h>

#include "platform/far_memory.h"
#include "platform/register_frame.h"

// What a handler answers: the interrupt is over, or the previous handler is
// to serve it with the frame's registers and flags (interrupts enabled).
enum class InterruptResult : uint8_t { Return = 0, Chain = 1 };

// Runs with interrupts disabled, as the INT left them; it may enable them.
using InterruptHandler = InterruptResult (*)(RegisterFrame& frame);

struct InterruptEntryPoint {
  InterruptHandler Handler;
  char* StackTop;    // the handler's stack: the address just past its last byte
  uint8_t* Busy;     // 1 while the handler runs; shared by entry points that share a stack
  FarPtr* Previous;  // where the previous handler's address is kept; nullptr: none
};

#ifdef VUZ_TARGET_DOS  // the layout the assembly reads
static_assert(__builtin_offsetof(InterruptEntryPoint, Handler) == ENTRY_HANDLER);
static_assert(__builtin_offsetof(InterruptEntryPoint, StackTop) == ENTRY_STACK_TOP);
static_assert(__builtin_offsetof(InterruptEntryPoint, Busy) == ENTRY_BUSY);
static_assert(__builtin_offsetof(InterruptEntryPoint, Previous) == ENTRY_PREVIOUS);
#endif
#endif
