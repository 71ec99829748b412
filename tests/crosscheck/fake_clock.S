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
