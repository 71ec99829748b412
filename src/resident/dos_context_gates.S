# The handlers a DOS-context popup runs under: INT 21h through the
# interrupted program's chain with critical errors turned into failures,
# INT 24h that fails the call, and INT 1Bh and 23h that ignore the break.
        .code16

        .set ForegroundDos, 4           # ForegroundVectors: 1Bh, 21h, 23h, 24h

        .section .text.PopupDosGate, "ax"
        .globl PopupDosGate
        .type PopupDosGate, @function
# INT 21h: the caller gets DOS's registers and its own flags, in which only
# CF is DOS's, or set with AX = PopupErrorCode after a critical error.
PopupDosGate:
        movb    $0, %cs:PopupErrorCode
        pushfw
        lcall   *%cs:ForegroundVectors + ForegroundDos
        pushw   %bp
        movw    %sp, %bp
        jc      1f
        cmpb    $0, %cs:PopupErrorCode
        jne     1f
        andb    $0xFE, 6(%bp)           # CF clear
        popw    %bp
        iret
1:      orb     $0x01, 6(%bp)           # CF set
        cmpb    $0, %cs:PopupErrorCode
        je      2f
        movzbw  %cs:PopupErrorCode, %ax
        movb    $0, %cs:PopupErrorCode
2:      popw    %bp
        iret
        .size PopupDosGate, . - PopupDosGate

# INT 24h: the error code is noted; the call fails (ignored under DOS 2.x,
# which cannot fail a call).
        .globl PopupCriticalError
        .type PopupCriticalError, @function
PopupCriticalError:
        pushw   %ax
        movw    %di, %ax
        andb    $0x1F, %al
        addb    $150, %al               # CriticalErrorBase
        movb    %al, %cs:PopupErrorCode
        popw    %ax
        movb    $3, %al
        cmpb    $0, %cs:FailSupported
        jne     1f
        movb    $0, %al
1:      iret
        .size PopupCriticalError, . - PopupCriticalError

# INT 1Bh and 23h: Ctrl-Break and Ctrl-C have no effect.
        .globl IgnoreBreak
        .type IgnoreBreak, @function
IgnoreBreak:
        iret
        .size IgnoreBreak, . - IgnoreBreak
