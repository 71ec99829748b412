# Entry stubs of the manager guest: its command entry, and a pass-through
# hook of INT 25h in the logger's slot for it (a second hook of an interrupt
# the manager watches, as the logger has).
        .code16
#include "resident/vector_slot_layout.h"

        .section .text.GuestCommandEntry, "ax"
        .globl GuestCommandEntry
GuestCommandEntry:
        pushw   $GuestCommandPoint
        jmp     InterruptEntry

        .globl GuestAbsoluteReadHook
GuestAbsoluteReadHook:
        ljmp    *%cs:SLOT_OLD(ABSOLUTE_READ_SLOT)
