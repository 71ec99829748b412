/* The GuardFlagsRecord bytes that the hooks in assembly read and write;
   included by guard_flags.h, which checks them, and by the tests. */
#pragma once

#define GUARD_BUFFER_BUSY 0
#define GUARD_INSIDE_LOGGER 1
#define GUARD_OWN_DOS_CALL 2
#define GUARD_MANAGER_DOS_BUSY 3
