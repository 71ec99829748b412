# WorkloadCall: one INT 21h with every register of the CPU as the workload
# chose it (32-bit halves, ESP's upper half, FS, GS and EFLAGS included),
# and every register as the INT 21h came back with it (SS and ESP among
# them) stored into WorkloadReturned. WorkloadInt61: the same with INT 61h.
# WorkloadSpin: the same around a loop across timer ticks, for what
# interrupts it. Layout of both states: workload_call.h.
        .code16
#include "workload_call.h"

        .set BiosSegment, 0x0040
        .set TickCount, 0x006C

# The harness around `action`: the state sent at CS:AX.
.macro Harness name, action
        .section .text.\name, "ax"
        .globl \name
        .type \name, @function
\name:
        pushal
        pushw   %ds
        pushw   %es
        pushw   %fs
        pushw   %gs
        pushfl
        movw    %sp, SavedSp
        movw    %ax, %si
        movl    STATE_ESP(%si), %eax    # ESP's upper half as sent, SP ours
        movw    %sp, %ax
        movl    %eax, %esp
        pushl   STATE_EFLAGS(%si)
        movl    STATE_EAX(%si), %eax
        movl    STATE_EBX(%si), %ebx
        movl    STATE_ECX(%si), %ecx
        movl    STATE_EDX(%si), %edx
        movl    STATE_EDI(%si), %edi
        movl    STATE_EBP(%si), %ebp
        movw    STATE_FS(%si), %fs
        movw    STATE_GS(%si), %gs
        movw    STATE_ES(%si), %es
        pushw   STATE_DS(%si)
        movl    STATE_ESI(%si), %esi
        popw    %ds
        popfl                           # the flags chosen, DF, OF, AC and ID included
        \action
        .globl \name\()Return
\name\()Return:                           # where the action's INT returns to
        # CS is our segment in a .COM: the results go there first, before
        # any register changes.
        pushfl
        popl    %cs:WorkloadReturned + STATE_EFLAGS
        movw    %ss, %cs:WorkloadReturned + STATE_SS
        movl    %esp, %cs:WorkloadReturned + STATE_ESP
        movl    %eax, %cs:WorkloadReturned + STATE_EAX
        movl    %ebx, %cs:WorkloadReturned + STATE_EBX
        movl    %ecx, %cs:WorkloadReturned + STATE_ECX
        movl    %edx, %cs:WorkloadReturned + STATE_EDX
        movl    %esi, %cs:WorkloadReturned + STATE_ESI
        movl    %edi, %cs:WorkloadReturned + STATE_EDI
        movl    %ebp, %cs:WorkloadReturned + STATE_EBP
        movw    %ds, %cs:WorkloadReturned + STATE_DS
        movw    %es, %cs:WorkloadReturned + STATE_ES
        movw    %fs, %cs:WorkloadReturned + STATE_FS
        movw    %gs, %cs:WorkloadReturned + STATE_GS
        movw    %cs, %ax
        movw    %ax, %ss                # no interrupt between these two
        movzwl  %cs:SavedSp, %esp
        popfl
        popw    %gs
        popw    %fs
        popw    %es
        popw    %ds
        popal
        retl
        .size \name, . - \name
.endm

.macro DosCall
        int     $0x21
.endm

# Changes the status flags only, and DS and AX for a moment.
.macro SpinAcrossTicks
1:      pushw   %ds
        pushw   %ax
        pushw   $BiosSegment
        popw    %ds
        movw    TickCount, %ax
        subw    %cs:WorkloadSpinStart, %ax
        cmpw    %cs:WorkloadSpinTicks, %ax
        popw    %ax
        popw    %ds
        jb      1b
.endm

.macro EntryCall
        int     $0x61
.endm

        Harness WorkloadCall, DosCall
        Harness WorkloadSpin, SpinAcrossTicks
        Harness WorkloadInt61, EntryCall

        .section .bss.SavedSp, "aw", @nobits
        .balign 2
SavedSp:
        .skip   2
        .globl WorkloadSpinStart
WorkloadSpinStart:
        .skip   2
        .globl WorkloadSpinTicks
WorkloadSpinTicks:
        .skip   2

        .section .bss.WorkloadReturned, "aw", @nobits
        .balign 4
        .globl WorkloadReturned
WorkloadReturned:
        .skip   STATE_SIZE
