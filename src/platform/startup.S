# Entry of a .COM program: DOS has set CS = DS = ES = SS = the PSP, IP = 100h.
# Establishes what all C++ code relies on (DF clear, BSS zero, ESP's upper
# half zero, enough stack) and runs ProgramMain, which never returns.
        .code16
        .section .startup, "ax"
        .globl _start
_start:
        cld
        movw    %sp, %ax                # DOS puts SP at the top of our memory
        subw    $__stack_reserve, %ax
        jb      .Lno_memory
        cmpw    $_end, %ax
        jb      .Lno_memory

        xorw    %ax, %ax                # zero both BSS areas
        movw    $__bss_start, %di
        movw    $__bss_end, %cx
        subw    %di, %cx
        rep stosb
        movw    $__init_bss_start, %di
        movw    $__init_bss_end, %cx
        subw    %di, %cx
        rep stosb

        movzwl  %sp, %esp
        calll   ProgramMain

.Lno_memory:
        movw    $.Lno_memory_text, %dx
        movb    $0x09, %ah
        int     $0x21
        movw    $0x4c01, %ax
        int     $0x21

.Lno_memory_text:
        .ascii  "Not enough memory\r\n$"
