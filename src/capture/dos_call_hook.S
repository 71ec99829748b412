# INT 21h. Every DOS call on the machine passes here. Not to be logged: on to
# the previous handler at once, on the caller's stack, in a few instructions.
# To be logged: through the entry path onto LoggerStack into LogDosCall,
# with InsideLogger set meanwhile (the entry point's busy byte).
        .code16
#include "capture/option_layout.h"
#include "capture/settings_layout.h"
#include "resident/guard_flags_layout.h"
#include "resident/vector_slot_layout.h"

        .section .text.DosCallHook, "ax"
        .globl DosCallHook
        .type DosCallHook, @function
DosCallHook:
        pushfw                          # the caller's flags, for the previous handler
        cmpb    $0, %cs:ResidentSettings + SETTINGS_LOGGING_ON
        je      .Lchain
        cmpl    $0, %cs:GuardFlags      # BufferBusy, InsideLogger, OwnDosCall, ManagerDosBusy
        jne     .Lchain
        cmpb    $0x3F, %ah
        je      .Lread_write
        cmpb    $0x40, %ah
        je      .Lread_write
        pushl   %ebx
        movzbl  %ah, %ebx               # (%ebx, %ebx, 2) is AH * 3: a FunctionOption is three bytes
        cmpb    $0, %cs:FunctionOptions + OPTION_SELECTED(%ebx, %ebx, 2)
        je      .Lchain_ebx
        cmpb    $0, %cs:FunctionOptions + OPTION_LOGGABLE(%ebx, %ebx, 2)
        popl    %ebx
        je      .Lchain                 # selected, but the logger cannot perform it
.Llog:
        popfw
        pushw   $DosLogPoint
        jmp     InterruptEntry
.Lread_write:
        cmpb    $0, %cs:ResidentSettings + SETTINGS_READ_WRITE_LOGGING
        jne     .Llog
        jmp     .Lchain
.Lchain_ebx:
        popl    %ebx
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
