/* The guest that uses a known amount of its own stack: shared by its C++
   and its assembly. */
#pragma once

#define GUEST_STACK_BYTES 4095  /* odd, as a stack array in BSS may well be */
#define GUEST_STACK_VECTOR 0x61
