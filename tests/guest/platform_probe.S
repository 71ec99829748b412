# Probes of the platform's call and entry primitives: handlers that disturb
# every register, the previous handler and the hook of the entry path, and a
# harness that fills the upper halves of the 32-bit registers, FS and GS
# with known patterns and reports which ones did not survive a call.
        .code16

        .set PatternFS, 0x1357
        .set PatternGS, 0x2468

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

# Notes AX, BX, CX, DX, DS, ES and the flags INT pushed in RecordSeen, and
# returns with IRET, AX = 5A5Ah and CF set.
        .globl RecordHandler
RecordHandler:
        movw    %ax, %cs:RecordSeen
        movw    %bx, %cs:RecordSeen + 2
        movw    %cx, %cs:RecordSeen + 4
        movw    %dx, %cs:RecordSeen + 6
        movw    %ds, %cs:RecordSeen + 8
        movw    %es, %cs:RecordSeen + 10
        pushw   %bp
        movw    %sp, %bp
        movw    6(%bp), %ax
        movw    %ax, %cs:RecordSeen + 12
        orw     $0x0001, 6(%bp)         # CF set
        popw    %bp
        movw    $0x5A5A, %ax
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

# A harness keeps the caller's EBP, EBX, ESI, EDI, FS and GS on the stack
# (20 bytes).
.macro SaveRegisters
        pushl   %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        pushw   %fs
        pushw   %gs
.endm

.macro RestoreRegistersAndReturn
        movzwl  %sp, %esp
        cld
        popw    %gs
        popw    %fs
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        retl
.endm

# CheckCall(handler /* EAX */, RegisterFrame* /* EDX */) -> mask
        .globl CheckCall
CheckCall:
        SaveRegisters
        SetPatterns
        calll   CallFarHandler
        CheckPatterns
        CheckSegmentsAndState 0
        RestoreRegistersAndReturn

# CheckDosCallAt(ax /* EAX */, at /* EDX */, cx /* ECX */, bx /* stack */)
# -> mask, as CheckCall gives it, and 100h: DS or ES is not ours afterwards;
# what DosCallAt returned into DosCallAtResult.
        .globl CheckDosCallAt
CheckDosCallAt:
        SaveRegisters
        pushl   %ecx                    # SetPatterns takes CX
        SetPatterns
        popl    %ecx
        pushl   24(%esp)                # bx, above 6 saved registers and the return address
        calll   DosCallAt
        addw    $4, %sp
        movl    %eax, %cs:DosCallAtResult
        CheckPatterns
        movw    %cs, %dx
        movw    %ds, %ax
        cmpw    %ax, %dx
        jne     1f
        movw    %es, %ax
        cmpw    %ax, %dx
        je      2f
1:      orw     $0x0100, %cx
2:      CheckSegmentsAndState 0
        RestoreRegistersAndReturn
