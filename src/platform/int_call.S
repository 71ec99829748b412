# IntCall and CallFarHandler: a software interrupt with every register taken
# from and returned into a RegisterFrame (see int_call.h for the contract);
# DosCall, the program's own INT 21h; DosCallWith and DosCallAt, the same
# with the registers as arguments instead of a frame.
        .code16
#include "platform/frame_offsets.h"
#include "resident/guard_flags_layout.h"

        .section .text.DosCall, "ax"
        .globl DosCall
        .type DosCall, @function
# DosCall(RegisterFrame* regs /* EAX */)
DosCall:
        movl    %eax, %edx
        movb    $0x21, %al
        # falls into OwnIntCall
        .size DosCall, . - DosCall

        .globl OwnIntCall
        .type OwnIntCall, @function
# OwnIntCall(intNo /* AL */, RegisterFrame* regs /* EDX */)
OwnIntCall:
        incb    GuardFlags + GUARD_OWN_DOS_CALL
        calll   IntCall
        decb    GuardFlags + GUARD_OWN_DOS_CALL
        retl
        .size OwnIntCall, . - OwnIntCall

        .section .text.IntCall, "ax"
        .globl DosCallWith
        .type DosCallWith, @function
# DosCallWith(ax /* EAX */, dx /* EDX */, cx /* ECX */, bx /* stack */)
DosCallWith:
        pushw   %ds                     # EDX = DX, our segment << 16
        pushw   %dx
        popl    %edx
        # falls into DosCallAt
        .size DosCallWith, . - DosCallWith

        .globl DosCallAt
        .type DosCallAt, @function
# DosCallAt(ax /* EAX */, at /* EDX: offset, segment << 16 */, cx /* ECX */,
#           bx /* stack */) -> EAX: AX << 16 | 1 when the carry came back clear
DosCallAt:
        pushl   %ebp                    # whatever DOS or a hook chained to
        pushl   %ebx                    # changes, but AX and the flags,
        pushl   %esi                    # comes back as it was
        pushl   %edi
        pushw   %ds
        pushw   %es
        pushw   %fs
        pushw   %gs
        pushfw                          # the caller's flags, put back at the end
        movw    30(%esp), %bx           # above 9 saved words and the return address
        incb    GuardFlags + GUARD_OWN_DOS_CALL
        movl    %edx, %esi
        shrl    $16, %esi
        movw    %si, %ds
        movw    %si, %es
        stc                             # an absent service does not read as success
        int     $0x21
        decb    %cs:GuardFlags + GUARD_OWN_DOS_CALL  # leaves CF alone
        setnc   %dl
        shll    $16, %eax
        movb    %dl, %al
        jmp     .Lrestore               # the saved flags and registers, as CallFarHandler
        .size DosCallAt, . - DosCallAt

        .globl IntCall
        .type IntCall, @function
# IntCall(intNo /* AL */, RegisterFrame* regs /* EDX */)
IntCall:
        pushw   %ds
        xorw    %cx, %cx
        movw    %cx, %ds
        movzbl  %al, %ecx
        movl    (,%ecx,4), %eax         # the vector, read in one access
        popw    %ds
        # falls into CallFarHandler
        .size IntCall, . - IntCall

        .globl CallFarHandler
        .type CallFarHandler, @function
# CallFarHandler(handler /* EAX: offset, segment << 16 */, RegisterFrame* regs /* EDX */)
CallFarHandler:
        pushl   %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        pushw   %ds
        pushw   %es
        pushw   %fs
        pushw   %gs
        pushfw                          # caller's flags, put back at the end
        pushw   %dx                     # the frame, found again after the call
        movw    %dx, %si

        # Flags image for the handler's IRET: our high byte (IF as the caller
        # had it), the frame's low byte (CF, ZF, ...), as INT would push it.
        pushfw
        popw    %cx
        movb    FRAME_FLAGS(%si), %cl
        pushw   %cx                     # flags   } what INT leaves on the stack
        pushw   %cs                     # CS      }
        pushw   $.Lreturned             # IP      }
        pushl   %eax                    # handler: offset, then segment, for LRET
        pushw   %cx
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
        popw    %ax                     # the flags the handler returned:
        movb    %al, FRAME_FLAGS(%si)   # their low byte only
        addw    $2, %sp                 # drop the frame pointer
.Lrestore:
        popfw                           # caller's flags and interrupt state
        popw    %gs
        popw    %fs
        popw    %es
        popw    %ds
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        movzwl  %sp, %esp
        cld
        retl
        .size CallFarHandler, . - CallFarHandler
