# The watched interrupts of VUZ WATCH. Each watch has a stub of its own,
# which its slot puts into the vector; all stubs share WatchHook.
#
# Not to be logged (a guard flag set, or logging off): back into the stub,
# whose jump goes on to the slot's saved vector with every register, the
# flags and the stack as the INT left them. The path: call; pushfw;
# cmpl GuardFlags; jne; cmpb LoggingOn; jne; popfw; retw; ljmp (9
# instructions, 7 when a guard flag is set).
#
# To be logged: the entry path (WatchCallPoint) keeps the registers sent in
# WatchSent and guards the program's terminate address, and comes back
# here with every register as sent; then InsideLogger is raised and the
# caller's return address kept in WatchReturn; the previous
# handler is entered through the stub's jump with the caller's own stack,
# whose return address is now WatchReturned, and its own flags word as the
# INT pushed it. So the handler sees the call exactly as it was made, and
# returns by IRET or RETF 2 as it likes. From WatchReturned on, the caller's
# stack is as after the INT; the registers and flags the handler returned
# go through the entry path (WatchLinePoint, on LoggerStack) to the line,
# and back to the caller by its IRET: all 32 bits of every register, FS, GS
# and the whole flags word as the handler left them.
        .code16
#include "monitors/watch_layout.h"
#include "resident/guard_flags_layout.h"
#include "resident/vector_slot_layout.h"

        .section .text.WatchStubs, "ax"
        .globl WatchStubs
        .type WatchStubs, @function
WatchStubs:
        .set slot, WATCH_FIRST_SLOT
        .rept WATCH_COUNT
        callw   WatchHook
        ljmpw   *%cs:SLOT_OLD(slot)
        .set slot, slot + 1
        .endr
        .size WatchStubs, . - WatchStubs

        .type WatchHook, @function
# SS:SP -> the stub's jump, IP, CS, flags; interrupts off, as the INT left them.
WatchHook:
        pushfw
        cmpl    $0, %cs:GuardFlags      # BufferBusy, InsideLogger, OwnDosCall, ManagerDosBusy
        jne     .Lpass
        cmpb    $0, %cs:ResidentSettings + SETTINGS_LOGGING_ON
        jne     .Llog
.Lpass:
        popfw
        retw

.Llog:                                  # the flags pushed: the entry path's IRET takes them
        pushw   %cs
        pushw   $.Lsent
        pushw   $WatchCallPoint
        jmp     InterruptEntry
.Lsent:                                 # interrupts off again
        movb    $1, %cs:GuardFlags + GUARD_INSIDE_LOGGER
        popw    %cs:WatchStub           # which watch: its stub's jump
        popl    %cs:WatchReturn         # the caller's IP and CS
        pushw   %cs
        pushw   $WatchReturned
        jmpw    *%cs:WatchStub
        .size WatchHook, . - WatchHook

        .type WatchReturned, @function
WatchReturned:
        pushfw                          # the flags the handler returned
        cli
        pushl   %cs:WatchReturn
        movb    $0, %cs:GuardFlags + GUARD_INSIDE_LOGGER   # the entry point raises it again
        pushw   $WatchLinePoint
        jmp     InterruptEntry
        .size WatchReturned, . - WatchReturned

        .section .bss.WatchCall, "aw", @nobits
        .balign 2
        .globl WatchStub
WatchStub:
        .skip   2
        .size WatchStub, 2
WatchReturn:
        .skip   4
        .size WatchReturn, 4
