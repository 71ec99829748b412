/* Assembler macros shared by the stubs that switch from an interrupted
   program into C++ and back. */
#pragma once

/* The upper halves of EAX, ECX and EDX and the FS and GS of the interrupted
   program, which C++ code does not keep (it keeps EBX, ESI, EDI and EBP). */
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

/* A RegisterFrame's registers but AX, from the stack (BP lowest). */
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
