# Probes of the platform's call and entry primitives: handlers that disturb
# every register, and harnesses that fill the upper halves of the 32-bit
# registers (ESP's too, around an interrupt), FS and GS with known patterns
# and report which ones did not survive a call.
        .code16
#include "platform/frame_offsets.h"

        .set PatternFS, 0x1357
        .set PatternGS, 0x2468
        .set PatternEspHigh, 0x3C3C

        .section .text.ProbeHandlers, "ax"
# Returns with IRET after changing every register, the upper halves, FS, GS
# and ESP's upper half, with CF clear, ZF, DF and IF set in the flags IRET
# loads.
        .globl ClobberHandler
ClobberHandler:
        movl    $0xDEAD1111, %eax
        movl    $0xDEAD2222, %ebx
        movl    $0xDEAD3333, %ecx
        movl    $0xDEAD4444, %edx
        movl    $0xDEAD6666, %edi
        movw    %ax, %fs
        movw    %ax, %gs
        movzwl  %sp, %esi
        orl     $0x7E7E0000, %esi
        movl    %esi, %esp
        movl    $0xDEAD5555, %esi
        movw    $0x8888, %bp
        movw    %bp, %ds
        movw    $0x9999, %bp
        movw    %bp, %es
        movl    %esp, %ebp
        andw    $0xFFFE, 4(%bp)         # CF clear
        orw     $0x0640, 4(%bp)         # ZF, IF and DF set
        movl    $0xDEAD7777, %ebp
        iret

# Returns with RETF 2 and interrupts disabled: AX = 4242h, CF clear.
        .globl RetfTwoHandler
RetfTwoHandler:
        movw    $0x4242, %ax
        clc
        cli
        lret    $2

        .globl BareIret
BareIret:
        iret

# Where the entry path chains to: notes what it was given, BX = BEEFh.
        .globl PreviousHook
PreviousHook:
        movw    %ax, %cs:PreviousSawAX
        movw    %cx, %cs:PreviousSawCX
        movw    $0xBEEF, %bx
        iret

# Through the entry path into TestEntryHandler.
        .globl TestHook
TestHook:
        pushw   $TestEntry
        jmp     InterruptEntry

        .section .text.ProbeHarness, "ax"
# Sets the patterns in EBX, ESI, EDI, EBP (upper halves), FS and GS.
.macro SetPatterns
        movw    $PatternFS, %cx
        movw    %cx, %fs
        movw    $PatternGS, %cx
        movw    %cx, %gs
        movl    $0xB0000000, %ebx
        movl    $0xC0000000, %esi
        movl    $0xD0000000, %edi
        movl    $0xE0000000, %ebp
.endm

# The upper half of the dword at offset(%bp) is not `pattern`: CX |= bit.
.macro UpperHalf offset, pattern, bit
        cmpw    $\pattern, \offset(%bp)
        je      1f
        orw     $\bit, %cx
1:
.endm

# The word at slot(%bp) into the frame field at field(%si).
.macro Store slot, field
        movw    \slot(%bp), %ax
        movw    %ax, \field(%si)
.endm

# Into CX, what lost its pattern: 1 EBX, 2 ESI, 4 EDI, 8 EBP.
.macro CheckPatterns
        xorw    %cx, %cx
        shrl    $16, %ebx
        cmpw    $0xB000, %bx
        je      1f
        orb     $0x01, %cl
1:      shrl    $16, %esi
        cmpw    $0xC000, %si
        je      1f
        orb     $0x02, %cl
1:      shrl    $16, %edi
        cmpw    $0xD000, %di
        je      1f
        orb     $0x04, %cl
1:      shrl    $16, %ebp
        cmpw    $0xE000, %bp
        je      1f
        orb     $0x08, %cl
1:
.endm

# Adds to CX: 10h FS, 20h GS, 40h ESP's upper half not `espHigh`, 80h DF
# set; the mask into AX.
.macro CheckSegmentsAndState espHigh
        movw    %fs, %ax
        cmpw    $PatternFS, %ax
        je      1f
        orb     $0x10, %cl
1:      movw    %gs, %ax
        cmpw    $PatternGS, %ax
        je      1f
        orb     $0x20, %cl
1:      movl    %esp, %eax
        shrl    $16, %eax
        cmpw    $\espHigh, %ax
        je      1f
        orb     $0x40, %cl
1:      pushfw
        popw    %ax
        testw   $0x0400, %ax
        jz      1f
        orb     $0x80, %cl
1:      movw    %cx, %ax
.endm

# CheckCall(handler /* EAX */, RegisterFrame* /* EDX */) -> mask
        .globl CheckCall
CheckCall:
        pushl   %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        pushw   %fs
        pushw   %gs
        SetPatterns
        calll   CallFarHandler
        CheckPatterns
        CheckSegmentsAndState 0
        movzwl  %sp, %esp
        cld
        popw    %gs
        popw    %fs
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        retl

# CheckEntry(const RegisterFrame* in /* EAX */, RegisterFrame* out /* EDX */)
# -> mask, also 100h EAX, 200h ECX, 400h EDX upper halves lost. Issues
# INT 61h with the registers and the low flags byte of `in`, interrupts
# enabled and a pattern in ESP's upper half, and stores what came back into
# `out`.
        .globl CheckEntry
CheckEntry:
        pushl   %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        pushw   %fs
        pushw   %gs
        pushw   %ds
        pushw   %es
        pushw   %dx                     # out
        movzwl  %sp, %ecx
        orl     $PatternEspHigh << 16, %ecx
        movl    %ecx, %esp
        SetPatterns
        movw    %ax, %si                # in
        movl    $0xA0000000, %eax
        movl    $0xF1000000, %ecx
        movl    $0xF2000000, %edx
        movb    FRAME_FLAGS(%si), %al
        movb    $0x02, %ah              # IF set
        pushw   %ax
        movw    FRAME_AX(%si), %ax
        movw    FRAME_BX(%si), %bx
        movw    FRAME_CX(%si), %cx
        movw    FRAME_DX(%si), %dx
        movw    FRAME_DI(%si), %di
        movw    FRAME_BP(%si), %bp
        movw    FRAME_ES(%si), %es
        pushw   FRAME_DS(%si)
        pushw   FRAME_SI(%si)
        popw    %si
        popw    %ds
        popfw
        int     $0x61
# Where the INT 61h returns to: the IP of the frame the handler sees.
        .globl CheckEntryReturn
CheckEntryReturn:
        pushfw
        pushw   %ds
        pushw   %es
        pushl   %eax
        pushl   %ebx
        pushl   %ecx
        pushl   %edx
        pushl   %esi
        pushl   %edi
        pushl   %ebp
        movw    %sp, %bp                # EBP 0, EDI 4, ESI 8, EDX 12, ECX 16,
        pushw   %cs                     # EBX 20, EAX 24, ES 28, DS 30,
        popw    %ds                     # flags 32, out 34
        movw    34(%bp), %si
        Store   24, FRAME_AX
        Store   20, FRAME_BX
        Store   16, FRAME_CX
        Store   12, FRAME_DX
        Store   8, FRAME_SI
        Store   4, FRAME_DI
        Store   0, FRAME_BP
        Store   28, FRAME_ES
        Store   30, FRAME_DS
        Store   32, FRAME_FLAGS
        xorw    %cx, %cx
        UpperHalf 26, 0xA000, 0x0100
        UpperHalf 22, 0xB000, 0x0001
        UpperHalf 18, 0xF100, 0x0200
        UpperHalf 14, 0xF200, 0x0400
        UpperHalf 10, 0xC000, 0x0002
        UpperHalf 6, 0xD000, 0x0004
        UpperHalf 2, 0xE000, 0x0008
        CheckSegmentsAndState PatternEspHigh
        movzwl  %sp, %esp
        addw    $36, %sp
        cld
        popw    %es
        popw    %ds
        popw    %gs
        popw    %fs
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        retl
