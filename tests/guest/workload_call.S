# WorkloadCall: one INT 21h with every register of the CPU as the workload
# chose it (32-bit halves, FS, GS and the flags included), and every register
# as the INT 21h came back with it (SS and SP among them) stored into
# WorkloadReturned. Layout of both states: workload_call.h.
        .code16
#include "workload_call.h"

        .section .text.WorkloadCall, "ax"
        .globl WorkloadCall
        .type WorkloadCall, @function
# WorkloadCall(const CallState* sent /* EAX */)
WorkloadCall:
        pushal
        pushw   %ds
        pushw   %es
        pushw   %fs
        pushw   %gs
        pushfw
        movw    %sp, SavedSp
        movw    %ax, %si
        pushw   STATE_FLAGS(%si)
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
        popfw                           # the flags chosen, DF and OF included
        int     $0x21
        # CS is our segment in a .COM: the results go there first, before
        # any register changes.
        pushfw
        popw    %cs:WorkloadReturned + STATE_FLAGS
        movw    %ss, %cs:WorkloadReturned + STATE_SS
        movw    %sp, %cs:WorkloadReturned + STATE_SP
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
        movw    %cs:SavedSp, %sp
        popfw
        popw    %gs
        popw    %fs
        popw    %es
        popw    %ds
        popal
        retl
        .size WorkloadCall, . - WorkloadCall

        .section .bss.SavedSp, "aw", @nobits
        .balign 2
SavedSp:
        .skip   2

        .section .bss.WorkloadReturned, "aw", @nobits
        .balign 4
        .globl WorkloadReturned
WorkloadReturned:
        .skip   STATE_SIZE
