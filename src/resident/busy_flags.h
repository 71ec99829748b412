/* The bits of BusyFlags (manager_state.h): one per watched service in
   progress. Shared by the C++ code and the handlers in assembly. */
#pragma once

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
