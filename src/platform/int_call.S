# IntCall(intNo /* AL */, RegisterFrame* regs /* DX */): a software interrupt
# through the vector table, with every register taken from and returned into
# a RegisterFrame. Frame offsets: see platform/register_frame.h.
        .code16
#include "platform/frame_offsets.h"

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
        movb    FRAME_FLAGS(%si), %al
        pushw   %ax                     # flags   } what INT leaves on the stack
        pushw   %cs                     # CS      }
        pushw   $.Lreturned             # IP      }
        pushw   %es:2(%bx)              # handler segment } popped by LRET below
        pushw   %es:(%bx)               # handler offset  }
        pushw   %ax
        popfw                           # status flags as the frame gives them
        cli                             # INT enters the handler with IF clear

        movw    FRAME_AX(%si), %ax
        movw    FRAME_BX(%si), %bx
        movw    FRAME_CX(%si), %cx
        movw    FRAME_DX(%si), %dx
        movw    FRAME_DI(%si), %di
        movw    FRAME_BP(%si), %bp
        movw    FRAME_ES(%si), %es
        pushw   FRAME_DS(%si)
        movw    FRAME_SI(%si), %si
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
        movw    %ax, FRAME_AX(%si)
        movw    %bx, FRAME_BX(%si)
        movw    %cx, FRAME_CX(%si)
        movw    %dx, FRAME_DX(%si)
        movw    %di, FRAME_DI(%si)
        movw    %es, FRAME_ES(%si)
        popw    FRAME_SI(%si)
        popw    FRAME_BP(%si)
        popw    FRAME_DS(%si)
        popw    FRAME_FLAGS(%si)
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
