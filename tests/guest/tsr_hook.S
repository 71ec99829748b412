# The guest TSR's INT 21h hook: answers function E7h itself and chains every
# other call, untouched, to the vector that was there before.
        .code16
        .section .text.GuestDosHook, "ax"
        .globl GuestDosHook
GuestDosHook:
        cmpb    $0xE7, %ah
        je      .Lown
        incw    %cs:ChainedCalls
        ljmp    *%cs:PreviousDosVector
.Lown:
        movw    $0x4B4F, %ax            # "OK"
        movw    %cs:ChainedCalls, %bx
        pushw   %bp
        movw    %sp, %bp
        andb    $0xFE, 6(%bp)           # CF clear in the flags IRET loads
        popw    %bp
        iret
