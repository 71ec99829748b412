/* The VectorSlot record and the slot numbers, read by the handlers in
   assembly (SLOT_OLD: the saved vector they go on to) and by the tests.
   Included by vector_slots.h, which checks them. */
#pragma once

/* VectorSlot */
#define SLOT_OLD_VECTOR 2
#define SLOT_IN_USE 10
#define SLOT_SIZE 12
#define SLOT_OLD(slot) (VectorSlots + (slot) * SLOT_SIZE + SLOT_OLD_VECTOR)

#define VECTOR_SLOT_COUNT 30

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

/* The logger's slots */
#define TIMER_TICK_SLOT 15
#define DOS_SLOT 16
#define ABSOLUTE_READ_SLOT 17
#define ABSOLUTE_WRITE_SLOT 18
#define EQUIPMENT_SLOT 19
#define MEMORY_SIZE_SLOT 20

/* The watches of VUZ WATCH: one slot each, the first at WATCH_FIRST_SLOT */
#define WATCH_FIRST_SLOT 21
#define WATCH_COUNT 8
