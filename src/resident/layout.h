/* Layouts of the resident manager's records that its assembly handlers read,
   shared by the C++ definitions (which check them) and the stubs. */
#pragma once

/* VectorSlot */
#define SLOT_OLD_VECTOR 2
#define SLOT_SIZE 12
#define SLOT_OLD(slot) (VectorSlots + (slot) * SLOT_SIZE + SLOT_OLD_VECTOR)

/* PopupEntry */
#define POPUP_STACK_TOP 4
#define POPUP_WAIT_FOR_DOS 8
#define POPUP_REQUESTED 9
#define POPUP_STACK_OWNER 10
#define POPUP_SIZE 16
#define POPUP_SIZE_SHIFT 4

/* BusyFlags bits */
#define BUSY_PRINT_SCREEN 0x0001
#define BUSY_TIMER 0x0002
#define BUSY_KEYBOARD 0x0004
#define BUSY_VIDEO 0x0008
#define BUSY_DISK 0x0010
#define BUSY_SERIAL 0x0020
#define BUSY_KEYBOARD_SERVICES 0x0040
#define BUSY_PRINTER 0x0080
#define BUSY_ABSOLUTE_READ 0x0100
#define BUSY_ABSOLUTE_WRITE 0x0200
#define BUSY_IDLE 0x0400
#define BUSY_DOS_SWITCH 0x0800

/* The manager's slots */
#define PRINT_SCREEN_SLOT 1
#define TIMER_SLOT 2
#define KEYBOARD_SLOT 3
#define VIDEO_SLOT 4
#define DISK_SLOT 5
#define SERIAL_SLOT 6
#define KEYBOARD_SERVICES_SLOT 7
#define PRINTER_SLOT 8
#define ABSOLUTE_READ_BUSY_SLOT 9
#define ABSOLUTE_WRITE_BUSY_SLOT 10
#define IDLE_SLOT 11

/* The logger's slots that its assembly hooks read */
#define TIMER_TICK_SLOT 15
#define DOS_SLOT 16

#define MAX_HOTKEY_SCAN 0x58

/* GuardFlagsRecord */
#define GUARD_BUFFER_BUSY 0
#define GUARD_INSIDE_LOGGER 1
#define GUARD_OWN_DOS_CALL 2
