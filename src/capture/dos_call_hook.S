# INT 21h. Every DOS call on the machine passes here. Not to be logged: on to
# the previous handler at once, on the caller's stack, in a few instructions.
# To be logged: through the entry path onto LoggerStack into LogDosCall,
# with InsideLogger set meanwhile (the entry point's busy byte).
        .code16
#include "resident/guard_flags_layout.h"
#include "resident/vector_slot_layout.h"

# The decision is the same as five tests in this order: LoggingOn; no guard
# flag set; for 3Fh and 40h ReadWriteLogging, for any other AH Selected,
# then Loggable. Each only reads, with interrupts off as the INT left them,
# and the call is logged only if all say so, so the order cannot change the
# answer. LoggedFunctions (capture/logged_functions.cpp) holds the answer of
# all but the guard flags, one bit per AH. The path, instruction by
# instruction:
#   pushfw                       save the caller's flags, for the previous handler
#   cmpl $0, GuardFlags; jne     one guard-dword test: any flag set, chain
#   pushw %bx; movzbw %ah, %bx; btw %bx, LoggedFunctions; popw %bx
#                                one bit test: bit AH into CF (popw keeps the flags)
#   jnc                          bit clear: chain
#   popfw; sti; ljmp             chain: restore the flags, interrupts on, jump
#                                to the previous handler (11 instructions)
#   popfw; pushw; jmp            logged: restore the flags, InterruptEntry
#                                with DosLogPoint
        .section .text.DosCallHook, "ax"
        .globl DosCallHook
        .type DosCallHook, @function
DosCallHook:
        pushfw
        cmpl    $0, %cs:GuardFlags      # BufferBusy, InsideLogger, OwnDosCall, ManagerDosBusy
        jne     .Lchain
        pushw   %bx
        movzbw  %ah, %bx
        btw     %bx, %cs:LoggedFunctions
        popw    %bx
        jnc     .Lchain
        popfw
        pushw   $DosLogPoint
        jmp     InterruptEntry
.Lchain:
        popfw
        sti
        ljmp    *%cs:SLOT_OLD(DOS_SLOT)
        .size DosCallHook, . - DosCallHook

# DOS ended the program of the call being logged: that call never comes
# back, so the logger is free again, and so is OwnDosCall (with BREAK ON a
# time read for the call's line may be where DOS took the Ctrl-C). DOS took
# this address from the PSP into INT 22h; the program's own terminate
# address goes back there, and on.
        .section .text.AbandonedCall, "ax"
        .globl AbandonedCall
        .type AbandonedCall, @function
AbandonedCall:
        movw    $0, %cs:GuardFlags + GUARD_INSIDE_LOGGER    # and OwnDosCall
        movl    $0, %cs:AbandonedCallAt         # that PSP is gone
        pushw   %ds
        pushw   %ax
        xorw    %ax, %ax
        movw    %ax, %ds
        movw    %cs:AbandonedCallReturn, %ax
        movw    %ax, 0x22 * 4
        movw    %cs:AbandonedCallReturn + 2, %ax
        movw    %ax, 0x22 * 4 + 2
        popw    %ax
        popw    %ds
        ljmp    *%cs:AbandonedCallReturn
        .size AbandonedCall, . - AbandonedCall
