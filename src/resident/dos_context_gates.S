# The handlers a DOS-context popup runs under: INT 21h through the
# interrupted program's chain with critical errors turned into failures,
# INT 24h that fails the call, and INT 1Bh and 23h that ignore the break.
        .code16
#include "platform/frame_offsets.h"
#include "resident/dos_context_layout.h"

        .section .text.PopupDosGate, "ax"
        .globl PopupDosGate
        .type PopupDosGate, @function
# INT 21h: the caller gets DOS's registers and its own flags, in which only
# CF is DOS's, or set with AX = PopupErrorCode after a critical error.
PopupDosGate:
        movb    $0, %cs:PopupErrorCode
        pushfw
        lcall   *%cs:ForegroundVectors + FOREGROUND_DOS
        pushw   %bp
        movw    %sp, %bp
        jc      1f
        cmpb    $0, %cs:PopupErrorCode
        jne     1f
        andb    $~FLAG_CARRY, 6(%bp)
        popw    %bp
        iret
1:      orb     $FLAG_CARRY, 6(%bp)
        cmpb    $0, %cs:PopupErrorCode
        je      2f
        movzbw  %cs:PopupErrorCode, %ax
        movb    $0, %cs:PopupErrorCode
2:      popw    %bp
        iret
        .size PopupDosGate, . - PopupDosGate

# INT 24h: the error code is noted; the call fails where AH allows it, and
# is ignored where only that is allowed (DOS turns a Fail it does not allow
# into Abort, which would end the popup's program) and under DOS 2.x, which
# cannot fail a call. With neither allowed it fails all the same: no other
# answer is safer.
        .globl PopupCriticalError
        .type PopupCriticalError, @function
PopupCriticalError:
        pushw   %ax
        movw    %di, %ax
        andb    $0x1F, %al
        addb    $CRITICAL_ERROR_BASE, %al
        movb    %al, %cs:PopupErrorCode
        popw    %ax
        movb    $0, %al                 # ignore
        cmpb    $0, %cs:FailSupported
        je      1f
        testb   $0x08, %ah              # fail allowed
        jnz     2f
        testb   $0x20, %ah              # ignore allowed
        jnz     1f
2:      movb    $3, %al                 # fail
1:      iret
        .size PopupCriticalError, . - PopupCriticalError

# INT 1Bh and 23h: Ctrl-Break and Ctrl-C have no effect.
        .globl IgnoreBreak
        .type IgnoreBreak, @function
IgnoreBreak:
        iret
        .size IgnoreBreak, . - IgnoreBreak
