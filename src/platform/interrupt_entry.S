# The shared interrupt entry path into C++ (see interrupt_entry.h).
        .code16
#include "platform/frame_offsets.h"
#include "platform/interrupt_entry.h"

# The upper halves of EAX, ECX and EDX and the FS and GS of the interrupted
# program, which C++ code does not keep (it keeps EBX, ESI, EDI and EBP).
.macro SaveInterruptedState
        pushl   %eax
        pushl   %ecx
        pushl   %edx
        pushw   %fs
        pushw   %gs
.endm

.macro RestoreInterruptedState
        popw    %gs
        popw    %fs
        popl    %edx
        popl    %ecx
        popl    %eax
.endm

# A RegisterFrame's registers but AX, from the stack (BP lowest).
.macro PopFrameButAX
        popw    %bp
        popw    %es
        popw    %ds
        popw    %di
        popw    %si
        popw    %dx
        popw    %cx
        popw    %bx
.endm

# Above the frame copy on the handler's stack, from low to high: GS, FS,
# EDX, ECX, EAX, the entry point, and the interrupted ESP and SS (as LSS
# loads them: the upper half of ESP is the program's, not ours to clear).
        .set SavedESP, FRAME_SIZE + 18

        .section .text.InterruptEntry, "ax"
        .globl InterruptEntry
        .type InterruptEntry, @function
# On entry SS:SP -> entry point, IP, CS, flags.
InterruptEntry:
        cli
        pushw   %bp
        movw    %sp, %bp
        xchgw   %ax, 2(%bp)             # AX takes the entry point's place, right below IP
        popw    %bp
        pushw   %bx
        pushw   %cx
        pushw   %dx
        pushw   %si
        pushw   %di
        pushw   %ds
        pushw   %es
        pushw   %bp                     # the frame is complete at SS:SP
        movw    %ax, %bx                # BX: the entry point, kept across the handler
        pushw   %cs
        popw    %ds
        movw    ENTRY_BUSY(%bx), %si
        cmpb    $0, (%si)
        jne     .Lbusy
        movb    $1, (%si)

        movw    %ss, %dx                # DX:SI: the frame on the interrupted stack
        movw    %sp, %si
        movw    ENTRY_STACK_TOP(%bx), %di
        movw    %ds, %ax
        movw    %ax, %ss
        movw    %di, %sp
        pushw   %dx                     # SS, then ESP: its upper half is still
        pushl   %esp                    # the program's, and the program's SP
        popw    %ax                     # takes the place of ours
        pushw   %si
        pushw   %bx
        SaveInterruptedState
        subw    $FRAME_SIZE, %sp
        movw    %sp, %di                # copy the frame to ES:DI = our stack
        pushw   %ss
        popw    %es
        movw    %dx, %ds
        movw    $FRAME_SIZE / 2, %cx
        cld
        rep movsw
        pushw   %ss
        popw    %ds
        movzwl  %sp, %esp
        movzwl  %sp, %eax               # the frame copy: the handler's argument
        calll   *ENTRY_HANDLER(%bx)
        cli
        movzbw  %al, %bp                # the handler's answer

        movw    %sp, %si                # the copy goes back onto the interrupted stack
        movw    SavedESP(%si), %di
        movw    SavedESP + 4(%si), %es
        movw    $FRAME_SIZE / 2, %cx
        cld
        rep movsw
        addw    $FRAME_SIZE, %sp
        RestoreInterruptedState
        popw    %bx
        movw    ENTRY_BUSY(%bx), %di    # the stack is left: free it
        movb    $0, (%di)
        movw    %sp, %si
        lssl    (%si), %esp
        testw   %bp, %bp
        jnz     .Lchain

.Lreturn:
        PopFrameButAX
        popw    %ax
        iret

.Lbusy:                                 # the handler's stack is in use
        cmpl    $0, ENTRY_PREVIOUS(%bx)
        je      .Lreturn
.Lchain:                                # DS: ours, BX: the entry point
        movw    ENTRY_PREVIOUS(%bx), %si
        movw    (%si), %ax
        movw    %ax, ChainCell
        movw    2(%si), %ax
        movw    %ax, ChainCell + 2
        PopFrameButAX
        # SS:SP -> AX, IP, CS, flags. The previous handler starts with the
        # frame's flags, as INT would leave them, and then interrupts enabled.
        pushw   %bp
        movw    %sp, %bp
        pushw   8(%bp)
        andw    $~(FLAG_INTERRUPT | FLAG_TRAP), -2(%bp)
        movw    (%bp), %bp
        popfw
        popw    %ax                     # the saved BP, dropped
        popw    %ax
        sti                             # takes effect after the jump
        ljmpw   *%cs:ChainCell
        .size InterruptEntry, . - InterruptEntry

# The address InterruptEntry chains to; written and used with interrupts
# disabled, so one cell serves every entry point.
        .section .bss.ChainCell, "aw", @nobits
        .balign 2
ChainCell:
        .skip   4
