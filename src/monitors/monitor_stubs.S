# Entry stubs of the four monitors; they share the logger's stack, and
# InsideLogger keeps them and the DOS call logger out of one another.
        .code16

.macro Monitor name
        .section .text.\name, "ax"
        .globl \name
        .type \name, @function
\name:
        pushw   $\name\()Point
        jmp     InterruptEntry
        .size \name, . - \name
.endm

        Monitor AbsoluteReadMonitor
        Monitor AbsoluteWriteMonitor
        Monitor EquipmentMonitor
        Monitor MemorySizeMonitor
