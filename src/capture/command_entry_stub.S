# The command entry: called as an interrupt (flags pushed, far call).
        .code16
        .section .text.CommandEntry, "ax"
        .globl CommandEntry
        .type CommandEntry, @function
CommandEntry:
        pushw   $CommandEntryPoint
        jmp     InterruptEntry
        .size CommandEntry, . - CommandEntry
