# INT 21h handler of the cross-check program: answers functions 2Ch (time)
# and 2Ah (date) with the test clock and passes every other call on to the
# handler that was there before (GuestPreviousDos, a far address).
        .code16
        .section .text.FakeClockHook, "ax"
        .globl FakeClockHook
        .type FakeClockHook, @function
FakeClockHook:
        cmpb    $0x2C, %ah
        je      .Ltime
        cmpb    $0x2A, %ah
        je      .Ldate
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
        .size FakeClockHook, . - FakeClockHook
