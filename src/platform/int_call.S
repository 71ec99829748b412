# IntCall(intNo /* AL */, RegisterFrame* regs /* DX */): a software interrupt
# through the vector table, with every register taken from and returned into
# a RegisterFrame. Frame offsets: see capture/register_frame.h.
        .code16
        .set FrameBP, 0
        .set FrameES, 2
        .set FrameDS, 4
        .set FrameDI, 6
        .set FrameSI, 8
        .set FrameDX, 10
        .set FrameCX, 12
        .set FrameBX, 14
        .set FrameAX, 16
        .set FrameFlags, 22

        .section .text.IntCall, "ax"
        .globl IntCall
        .type IntCall, @function
IntCall:
        pushl   %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        pushw   %ds
        pushw   %es
        pushfw                          # caller's flags, put back at the end
        pushw   %dx                     # the frame, found again after the call

        movzbw  %al, %bx                # vector = 0000:(intNo * 4)
        shlw    $2, %bx
        xorw    %ax, %ax
        movw    %ax, %es
        movw    %dx, %si

        # Flags image for the handler's IRET: our high byte (IF as the caller
        # had it), the frame's low byte (CF, ZF, ...), as INT would push it.
        pushfw
        popw    %ax
        movb    FrameFlags(%si), %al
        pushw   %ax                     # flags   } what INT leaves on the stack
        pushw   %cs                     # CS      }
        pushw   $.Lreturned             # IP      }
        pushw   %es:2(%bx)              # handler segment } popped by LRET below
        pushw   %es:(%bx)               # handler offset  }
        pushw   %ax
        popfw                           # status flags as the frame gives them
        cli                             # INT enters the handler with IF clear

        movw    FrameAX(%si), %ax
        movw    FrameBX(%si), %bx
        movw    FrameCX(%si), %cx
        movw    FrameDX(%si), %dx
        movw    FrameDI(%si), %di
        movw    FrameBP(%si), %bp
        movw    FrameES(%si), %es
        pushw   FrameDS(%si)
        movw    FrameSI(%si), %si
        popw    %ds
        lretw                           # enter the handler

.Lreturned:                             # back through IRET (or RETF 2)
        pushfw
        pushw   %ds
        pushw   %bp
        pushw   %si
        movw    %sp, %bp
        pushw   %cs                     # tiny model: our data segment is CS
        popw    %ds
        movw    8(%bp), %si             # the frame pointer pushed on entry
        movw    %ax, FrameAX(%si)
        movw    %bx, FrameBX(%si)
        movw    %cx, FrameCX(%si)
        movw    %dx, FrameDX(%si)
        movw    %di, FrameDI(%si)
        movw    %es, FrameES(%si)
        popw    FrameSI(%si)
        popw    FrameBP(%si)
        popw    FrameDS(%si)
        popw    FrameFlags(%si)
        addw    $2, %sp                 # drop the frame pointer
        popfw                           # caller's flags and interrupt state
        popw    %es
        popw    %ds
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        cld
        retl
        .size IntCall, . - IntCall
