# INT 1Ch. After the previous handler, on the interrupted stack: while the
# buffer holds text and nobody writes it, the flush popup is requested
# (through the entry path, on a small stack of its own). Not while another
# request is pending: a newer request would replace it, and a hotkey would
# be lost to the flush, which is asked for again at the next tick anyway.
        .code16
#include "capture/log_buffer_layout.h"
#include "resident/guard_flags_layout.h"
#include "resident/vector_slot_layout.h"

        .section .text.TimerTickHook, "ax"
        .globl TimerTickHook
        .type TimerTickHook, @function
TimerTickHook:
        pushfw
        lcall   *%cs:SLOT_OLD(TIMER_TICK_SLOT)
        cmpw    $1, %cs:LogBuffer + BUFFER_NEXT_FREE
        jbe     1f
        cmpb    $0, %cs:GuardFlags + GUARD_BUFFER_BUSY
        jne     1f
        cmpw    $0, %cs:PopupTicker
        jne     1f
        pushw   $FlushRequestPoint
        jmp     InterruptEntry
1:      iret
        .size TimerTickHook, . - TimerTickHook
