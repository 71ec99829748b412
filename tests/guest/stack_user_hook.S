# INT 61h of the stack-using guest: on GuestStack, from its end down, push
# CX zero words (CX up to GUEST_STACK_BYTES / 2), then return on the
# caller's stack. Interrupts stay disabled, so nothing else uses the stack.
        .code16
#include "stack_user.h"

        .section .bss.StackUserSaved, "aw", @nobits
.Lsaved_sp:
        .skip   2
.Lsaved_ss:
        .skip   2

        .section .text.StackUserHook, "ax"
        .globl StackUserHook
StackUserHook:
        movw    %sp, %cs:.Lsaved_sp
        movw    %ss, %cs:.Lsaved_ss
        pushw   %cs
        popw    %ss                     # no interrupt before the next instruction
        movw    $GuestStack + GUEST_STACK_BYTES, %sp
        jcxz    .Ldone
.Lpush:
        pushw   $0
        loop    .Lpush
.Ldone:
        movw    %cs:.Lsaved_ss, %ss
        movw    %cs:.Lsaved_sp, %sp
        iret
