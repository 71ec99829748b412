# Starting popups: the timer and idle handlers, the dispatch decision and
# the start of a popup through the entry path. The idle paths are a few
# instructions on the interrupted stack; only a dispatch goes further.
        .code16
#include "platform/interrupt_entry.h"
#include "resident/busy_flags.h"
#include "resident/popup_layout.h"
#include "resident/vector_slot_layout.h"

        .set PIC_COMMAND, 0x20
        .set PIC_READ_REQUESTS, 0x0A            # OCW3: port 20h reads the IRR
        .set PIC_READ_IN_SERVICE, 0x0B          # OCW3: port 20h reads the ISR

# Decrements PopupTicker; at 0 the pending request is dropped. Interrupts
# disabled; only the flags change.
.macro CountDownRequest
        decw    %cs:PopupTicker
        jnz     9f
        pushw   %bx
        movzbw  %cs:PendingPopup, %bx
        shlw    $POPUP_SIZE_SHIFT, %bx
        movb    $0, %cs:PopupTable - POPUP_SIZE + POPUP_REQUESTED(%bx)
        popw    %bx
9:
.endm

# INT 08h.
        .section .text.TimerHandler, "ax"
        .globl TimerHandler
        .type TimerHandler, @function
TimerHandler:
        cmpw    $0, %cs:PopupTicker
        jne     1f
2:      ljmp    *%cs:SLOT_OLD(TIMER_SLOT)       # nothing pending
1:      testw   $BUSY_TIMER, %cs:BusyFlags
        jz      3f
        CountDownRequest                        # entered again while busy
        jmp     2b
3:      orw     $BUSY_TIMER, %cs:BusyFlags
        pushfw                                  # interrupts disabled, as the IRQ left them
        lcall   *%cs:SLOT_OLD(TIMER_SLOT)       # EOI and INT 1Ch happen in there
        cli
        andw    $~BUSY_TIMER, %cs:BusyFlags
        cmpw    $0, %cs:PopupTicker
        je      4f
        cmpw    $0, %cs:BusyFlags
        je      TryDispatch
        CountDownRequest                        # a busy tick
4:      iret
        .size TimerHandler, . - TimerHandler

# INT 28h: DOS waits for console input; InDOS is 1 and most services are safe.
        .section .text.IdleHandler, "ax"
        .globl IdleHandler
        .type IdleHandler, @function
IdleHandler:
        cmpw    $0, %cs:PopupTicker
        je      1f
        testw   $BUSY_IDLE, %cs:BusyFlags
        jz      2f
1:      ljmp    *%cs:SLOT_OLD(IDLE_SLOT)
2:      pushw   %ds
        pushw   %si
        ldsw    %cs:InDosFlag, %si
        cmpb    $2, (%si)
        jae     3f
        cmpb    $0, %cs:CriticalFlagKnown
        je      4f
        ldsw    %cs:CriticalErrorFlag, %si
        cmpb    $0, (%si)
        je      4f
3:      popw    %si
        popw    %ds
        jmp     1b
4:      popw    %si
        popw    %ds
        orw     $BUSY_IDLE, %cs:BusyFlags
        pushfw
        lcall   *%cs:SLOT_OLD(IDLE_SLOT)
        cli
        andw    $~BUSY_IDLE, %cs:BusyFlags
        cmpw    $0, %cs:PopupTicker
        je      5f                              # served or dropped meanwhile
        call    ClaimPendingPopup
        jnc     RunPendingPopup
5:      iret
        .size IdleHandler, . - IdleHandler

# Entered by a jump with the interrupt's return frame on the stack and the
# interrupted code's registers; every way out returns from that interrupt.
        .section .text.TryDispatch, "ax"
        .globl TryDispatch
        .type TryDispatch, @function
TryDispatch:
        cli
        cmpw    $0, %cs:PopupTicker
        je      1f
        cmpb    $0, %cs:DispatchEnabled
        je      1f
        cmpw    $0, %cs:BusyFlags
        jne     1f
        call    ClaimIfDosFree
        jnc     RunPendingPopup
1:      iret
        .size TryDispatch, . - TryDispatch

# Claims the pending popup for a run, interrupts disabled: CF clear when it
# may start now (DispatchEnabled and PopupTicker 0, UseDosContext decided),
# CF set otherwise, with nothing changed. A popup that waits for DOS needs
# InDOS and the critical-error byte 0; a popup never starts on a stack that
# is in use, nor while the master PIC has an interrupt in service (a
# slave's shows there as IRQ 2): that interrupt's end would wait for the
# popup, and lower-priority IRQs (the keyboard, the disk) with it. Only the
# flags change. Its stack is marked in use by the entry path.
# Both entries save what they use and point BX at the pending PopupEntry.
.macro PendingEntryInBX
        pushw   %ax
        pushw   %bx
        pushw   %si
        pushw   %ds
        movzbw  %cs:PendingPopup, %bx
        shlw    $POPUP_SIZE_SHIFT, %bx
.endm

        .section .text.ClaimPendingPopup, "ax"
        .globl ClaimIfDosFree
        .globl ClaimPendingPopup
ClaimIfDosFree:
        PendingEntryInBX
        cmpb    $0, %cs:PopupTable - POPUP_SIZE + POPUP_WAIT_FOR_DOS(%bx)
        je      .Lclaim
        ldsw    %cs:InDosFlag, %si
        cmpb    $0, (%si)
        jne     .Lnot_now
        ldsw    %cs:CriticalErrorFlag, %si
        cmpb    $0, (%si)
        jne     .Lnot_now
        jmp     .Lclaim
ClaimPendingPopup:                              # the idle path: DOS may be used
        PendingEntryInBX
.Lclaim:
        movb    $PIC_READ_IN_SERVICE, %al
        outb    %al, $PIC_COMMAND
        inb     $PIC_COMMAND, %al
        movb    %al, %ah
        movb    $PIC_READ_REQUESTS, %al       # port 20h reads the requests again
        outb    %al, $PIC_COMMAND
        testb   %ah, %ah
        jnz     .Lnot_now
        movw    %bx, %si
        shlw    $POPUP_START_SIZE_SHIFT - POPUP_SIZE_SHIFT, %si
        movw    %cs:PopupStarts - (1 << POPUP_START_SIZE_SHIFT) + ENTRY_BUSY(%si), %si
        cmpb    $0, %cs:(%si)
        jne     .Lnot_now
        movb    %cs:PopupTable - POPUP_SIZE + POPUP_WAIT_FOR_DOS(%bx), %al
        cmpb    $0, %cs:DosContextActive
        je      1f
        movb    $0, %al                         # share the DOS context that runs
1:      movb    %al, %cs:UseDosContext
        movb    $0, %cs:DispatchEnabled
        movw    $0, %cs:PopupTicker
        clc
        jmp     2f
.Lnot_now:
        stc
2:      popw    %ds
        popw    %si
        popw    %bx
        popw    %ax
        ret

# Runs the claimed popup (PendingPopup) through the entry path, with the
# interrupted registers and the interrupt's return frame: its PopupStarts
# entry calls RunPopupBody on the popup's stack.
        .globl RunPendingPopup
RunPendingPopup:
        pushw   %bx
        movzbw  %cs:PendingPopup, %bx
        shlw    $POPUP_START_SIZE_SHIFT, %bx
        addw    $PopupStarts - (1 << POPUP_START_SIZE_SHIFT), %bx
        pushw   %bp
        movw    %sp, %bp
        xchgw   %bx, 2(%bp)             # the entry point takes BX's place
        popw    %bp
        jmp     InterruptEntry
