#include "platform/frame_offsets.h"

# INT 21h handler of the cross-check program: answers functions 2Ch (time)
# and 2Ah (date) with the test clock, 59h (extended error) and 2Fh (disk
# transfer address) with what the running case sets (TestExtendedError,
# TestDta), and passes every other call on to the handler that was there
# before (GuestPreviousDos, a far address).
        .code16
        .section .text.FakeClockHook, "ax"
        .globl FakeClockHook
        .type FakeClockHook, @function
FakeClockHook:
        cmpb    $0x2C, %ah
        je      .Ltime
        cmpb    $0x2A, %ah
        je      .Ldate
        cmpb    $0x59, %ah
        je      .Lerror
        cmpb    $0x2F, %ah
        je      .Ldta
        ljmp    *%cs:GuestPreviousDos
.Ltime:
        movw    %cs:FakeTimeCX, %cx
        movw    %cs:FakeTimeDX, %dx
        iret
.Ldate:
        movb    %cs:FakeDateAL, %al
        movw    %cs:FakeDateCX, %cx
        movw    %cs:FakeDateDX, %dx
        iret
.Lerror:
        movw    %cs:TestExtendedError, %ax
        iret
.Ldta:
        lesw    %cs:TestDta, %bx
        iret
        .size FakeClockHook, . - FakeClockHook

# The handler before the logger's, as LogDosCall calls it: answers with the
# registers of TestAnswer, with its carry flag, and returns by RETF 2.
        .section .text.FakePreviousDos, "ax"
        .globl FakePreviousDos
        .type FakePreviousDos, @function
FakePreviousDos:
        movw    %cs:TestAnswer+FRAME_AX, %ax
        movw    %cs:TestAnswer+FRAME_BX, %bx
        movw    %cs:TestAnswer+FRAME_CX, %cx
        movw    %cs:TestAnswer+FRAME_DX, %dx
        movw    %cs:TestAnswer+FRAME_SI, %si
        movw    %cs:TestAnswer+FRAME_DI, %di
        movw    %cs:TestAnswer+FRAME_BP, %bp
        movw    %cs:TestAnswer+FRAME_ES, %es
        movw    %cs:TestAnswer+FRAME_DS, %ds
        testb   $1, %cs:TestAnswer+FRAME_FLAGS
        jz      .Lclear
        stc
        lretw   $2
.Lclear:
        clc
        lretw   $2
        .size FakePreviousDos, . - FakePreviousDos
