# Entry stubs of the manager guest: its command entry, and a pass-through
# hook of INT 25h in slot 17 (a second hook of an interrupt the manager
# watches, as the logger has).
        .code16
#include "resident/layout.h"

        .section .text.GuestCommandEntry, "ax"
        .globl GuestCommandEntry
GuestCommandEntry:
        pushw   $GuestCommandPoint
        jmp     InterruptEntry

        .globl GuestAbsoluteReadHook
GuestAbsoluteReadHook:
        ljmp    *%cs:SLOT_OLD(17)
