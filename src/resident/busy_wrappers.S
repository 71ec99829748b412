# The busy wrappers of INT 05h, 10h, 13h, 14h, 17h, 25h and 26h: each sets
# its bit of BusyFlags while the previous handler runs, so that no popup
# starts in the middle of a BIOS or disk service. On the caller's stack,
# registers untouched both ways.
#
# The previous handler is called with the stack and the flags exactly as the
# caller's INT left them, only with our return address in place of the
# caller's (kept in a cell of the wrapper, which the busy bit guards). So a handler that returns
# with IRET, with RETF 2 or, like INT 25h and 26h, with RETF and the flags
# word left on the stack, returns to us in the same state it would leave
# the caller in, and we go on to the caller from there.
        .code16
#include "resident/busy_flags.h"
#include "resident/vector_slot_layout.h"

.macro BusyWrapper name, slot, bit
        .section .text.\name, "ax"
        .globl \name
        .type \name, @function
\name:
        pushfw                          # the flags as the caller's INT left them
        testw   $\bit, %cs:BusyFlags
        jnz     1f                      # already busy: straight on
        orw     $\bit, %cs:BusyFlags
        popfw
        popw    %cs:\name\()Return
        popw    %cs:\name\()Return + 2
        lcall   *%cs:SLOT_OLD(\slot)
        pushw   %cs:\name\()Return + 2  # the caller's return address goes back
        pushw   %cs:\name\()Return      # before the bit is cleared
        pushfw
        andw    $~\bit, %cs:BusyFlags
        popfw
        lret
1:      popfw
        ljmp    *%cs:SLOT_OLD(\slot)
        .size \name, . - \name

        .section .bss.\name\()Return, "aw", @nobits
        .balign 2
\name\()Return:
        .skip   4
.endm

        BusyWrapper PrintScreenWrapper, PRINT_SCREEN_SLOT, BUSY_PRINT_SCREEN
        BusyWrapper VideoWrapper, VIDEO_SLOT, BUSY_VIDEO
        BusyWrapper DiskWrapper, DISK_SLOT, BUSY_DISK
        BusyWrapper SerialWrapper, SERIAL_SLOT, BUSY_SERIAL
        BusyWrapper PrinterWrapper, PRINTER_SLOT, BUSY_PRINTER
        BusyWrapper AbsoluteReadWrapper, ABSOLUTE_READ_BUSY_SLOT, BUSY_ABSOLUTE_READ
        BusyWrapper AbsoluteWriteWrapper, ABSOLUTE_WRITE_BUSY_SLOT, BUSY_ABSOLUTE_WRITE
