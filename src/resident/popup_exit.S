# Calling a popup routine so that it can be left at once from any depth.
        .code16

        .section .text.CallPopupRoutine, "ax"
        .globl CallPopupRoutine
        .type CallPopupRoutine, @function
# CallPopupRoutine(routine /* EAX */, interrupted /* EDX */): calls the
# routine with its argument, after noting in PopupExitSP where to come back
# to when AbandonPopup is called from inside it. Nested popups each come
# back to their own exit point: an outer popup's is kept meanwhile.
CallPopupRoutine:
        pushl   %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        pushl   PopupExitSP
        movl    %esp, PopupExitSP
        movl    %eax, %ecx
        movl    %edx, %eax
        calll   *%ecx
.Lresume:
        popl    PopupExitSP
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        retl
        .size CallPopupRoutine, . - CallPopupRoutine

# AbandonPopup(): goes on as if the running popup routine had returned now;
# everything it had on its stack is dropped.
        .globl AbandonPopup
        .type AbandonPopup, @function
AbandonPopup:
        cli
        movl    PopupExitSP, %esp
        sti
        cld
        jmp     .Lresume
        .size AbandonPopup, . - AbandonPopup

        .section .bss.PopupExitSP, "aw", @nobits
        .balign 4
        .globl PopupExitSP
PopupExitSP:
        .skip   4
