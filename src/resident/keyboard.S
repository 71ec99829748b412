# The keyboard interrupt (hotkeys) and the keyboard services (waits that let
# popups run, and the module chain queries).
        .code16
#include "platform/data_areas.h"
#include "platform/frame_offsets.h"
#include "resident/busy_flags.h"
#include "resident/module_record_layout.h"
#include "resident/popup_layout.h"
#include "resident/vector_slot_layout.h"

        .set KeyboardData, 0x60
        .set KeyboardControl, 0x61
        .set PicCommand, 0x20
        .set EndOfInterrupt, 0x20

# INT 09h. A hotkey (its scan code with exactly its shift mask among the
# four shift bits) is requested through RequestPopup, and swallowed whether
# the request is taken or not: acknowledged and ended here, never seen by
# the BIOS. A key passes on after two bit tests unless its shift mask and
# its scan code both belong to hotkeys; only then are the hotkeys searched
# (when all have one mask, as the logger's do, such a key always is one).
        .section .text.KeyboardHandler, "ax"
        .globl KeyboardHandler
        .type KeyboardHandler, @function
KeyboardHandler:
        sti
        pushw   %ax
        pushw   %bx
        pushw   %ds
        movw    $BDA_SEGMENT, %ax
        movw    %ax, %ds
        movb    BDA_SHIFT_STATE, %ah
        andb    $0x0F, %ah
        inb     $KeyboardData, %al      # AX = the key as a Hotkey
        movzbw  %ah, %bx
        btw     %bx, %cs:HotkeyShiftMasks
        jnc     .Lnot_hotkey
        movb    %al, %bl                # BH is 0
        btw     %bx, %cs:HotkeyScanCodes
        jnc     .Lnot_hotkey
        movw    $MAX_POPUPS * 2, %bx    # which one: BX = 2 * its popup
1:      cmpw    %ax, %cs:PopupHotkeys - 2(%bx)
        je      .Lhotkey
        subw    $2, %bx
        jnz     1b
.Lnot_hotkey:
        popw    %ds
        popw    %bx
        popw    %ax
        testw   $BUSY_KEYBOARD, %cs:BusyFlags
        jnz     1f
        orw     $BUSY_KEYBOARD, %cs:BusyFlags
        pushfw
        cli
        lcall   *%cs:SLOT_OLD(KEYBOARD_SLOT)
        andw    $~BUSY_KEYBOARD, %cs:BusyFlags
        iret
1:      ljmp    *%cs:SLOT_OLD(KEYBOARD_SLOT)

.Lhotkey:
        shrw    %bx                     # BL = the popup
        cli
        pushfw                          # an interrupt frame back to 2f, and BL the
        pushw   %cs                     # popup: RequestHotkeyPopup asks for it
        pushw   $2f
        pushw   $HotkeyRequestPoint
        jmp     InterruptEntry
2:      sti
        inb     $KeyboardControl, %al   # acknowledge: pulse bit 7
        movb    %al, %ah
        orb     $0x80, %al
        outb    %al, $KeyboardControl
        movb    %ah, %al
        outb    %al, $KeyboardControl
        movb    $EndOfInterrupt, %al
        outb    %al, $PicCommand
        popw    %ds
        popw    %bx
        popw    %ax
        iret
        .size KeyboardHandler, . - KeyboardHandler

# Calls the previous INT 16h handler with the registers as they are, with
# BusyKeyboardServices set meanwhile; its flags come back.
.macro CallKeyboardServices
        orw     $BUSY_KEYBOARD_SERVICES, %cs:BusyFlags
        pushfw
        cli
        lcall   *%cs:SLOT_OLD(KEYBOARD_SERVICES_SLOT)
        pushfw
        andw    $~BUSY_KEYBOARD_SERVICES, %cs:BusyFlags
        popfw
.endm

# INT 16h.
        .section .text.KeyboardServicesHandler, "ax"
        .globl KeyboardServicesHandler
        .type KeyboardServicesHandler, @function
KeyboardServicesHandler:
        sti
        cmpw    $0xF0F0, %ax
        je      .Lchain_query
        cmpw    $0xE0E0, %ax
        je      .Llegacy_query
        testw   $BUSY_KEYBOARD_SERVICES, %cs:BusyFlags
        jnz     .Lchain
        cmpb    $0x00, %ah
        je      .Lwait
        cmpb    $0x10, %ah
        jne     .Lservice
        cmpb    $0, %cs:EnhancedKeyboard
        je      .Lservice

# A read: wait for a key by testing (function 01h or 11h), and let popups run
# between the tests; then read it.
.Lwait:
        pushw   %ax
1:      popw    %ax
        cmpb    $0, %cs:ManagerInstalled
        je      .Lchain                 # unloaded meanwhile: the read goes on there
        pushw   %ax
        incb    %ah
        CallKeyboardServices
        pushfw                          # ZF: no key yet
        cmpw    $0, %cs:BusyFlags
        jne     2f
        cmpw    $0, %cs:PopupTicker
        je      2f
        pushfw                          # an interrupt frame TryDispatch returns through
        pushw   %cs
        call    .Ldispatch
2:      popfw
        jz      1b
        popw    %ax

# Any other function, and the read: the caller gets the previous handler's
# registers and the flags its functions report (ZF, CF) in the flags its INT
# pushed; a popup may run before it does.
.Lservice:
        orw     $BUSY_KEYBOARD_SERVICES, %cs:BusyFlags
        pushfw
        cli
        lcall   *%cs:SLOT_OLD(KEYBOARD_SERVICES_SLOT)
        pushw   %bp
        movw    %sp, %bp
        pushw   %ax
        lahf
        andw    $(FLAG_ZERO | FLAG_CARRY) << 8, %ax
        andb    $~(FLAG_ZERO | FLAG_CARRY), 6(%bp)
        orb     %ah, 6(%bp)
        popw    %ax
        popw    %bp
        andw    $~BUSY_KEYBOARD_SERVICES, %cs:BusyFlags
        cmpw    $0, %cs:PopupTicker
        je      3f
        cmpw    $0, %cs:BusyFlags
        je      TryDispatch
3:      iret

.Ldispatch:
        jmp     TryDispatch

.Lchain:
        ljmp    *%cs:SLOT_OLD(KEYBOARD_SERVICES_SLOT)

# AX = F0F0h: ES:DI = our ModuleRecord, AX = 0F0Fh.
.Lchain_query:
        cmpb    $0, %cs:ModuleRegistered
        je      .Lchain
        movl    $0, %cs:OwnModule + MODULE_PREV
        pushw   %cs
        popw    %es
        movw    $OwnModule, %di
        movw    $0x0F0F, %ax
        iret

# AX = E0E0h: our ModuleRecord's address at 0040:00F0, AX = 1F1Fh.
.Llegacy_query:
        cmpb    $0, %cs:ModuleRegistered
        je      .Lchain
        movl    $0, %cs:OwnModule + MODULE_PREV
        pushw   %ds
        pushw   $BDA_SEGMENT
        popw    %ds
        movw    $OwnModule, BDA_MODULE_CHAIN
        movw    %cs, BDA_MODULE_CHAIN + 2
        popw    %ds
        movw    $0x1F1F, %ax
        iret
        .size KeyboardServicesHandler, . - KeyboardServicesHandler
