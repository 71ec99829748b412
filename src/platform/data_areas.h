/* The fields of DOS's program segment prefix (PSP) and of the BIOS data area
   that the programs read and write, by offset: the names here serve the
   assembly, the typed addresses below them the C++. */
#pragma once

/* PSP, at offset 0 of the program's segment */
#define PSP_MEMORY_TOP 0x0002        /* word: the segment just past the program's block */
#define PSP_TERMINATE_ADDRESS 0x000A /* far pointer: where DOS goes when the program ends */
#define PSP_PARENT 0x0016            /* word: the PSP of the program that started this one */
#define PSP_ENVIRONMENT 0x002C       /* word: the segment of the environment block */
#define PSP_COMMAND_TAIL 0x0080      /* a length byte, then the command line's text */

/* BIOS data area, at 0040h:0000h */
#define BDA_SEGMENT 0x0040
#define BDA_MEMORY_SIZE 0x0013     /* word: conventional memory in KiB */
#define BDA_SHIFT_STATE 0x0017     /* byte: the shift keys held (bits 0-3) */
#define BDA_TIMER_TICKS 0x006C     /* word: the low word of the tick count */
#define BDA_KEYBOARD_FLAGS3 0x0096 /* byte: bit 4 set for an enhanced keyboard */
#define BDA_MODULE_CHAIN 0x00F0    /* far pointer in the intra-application area: the older
                                      module chain query leaves its head here */

#define BDA_ENHANCED_KEYBOARD_BIT 0x10

#ifndef __ASSEMBLER__
#include "platform/far_memory.h"

enum class PspField : uint16_t {
  MemoryTop = PSP_MEMORY_TOP,
  TerminateAddress = PSP_TERMINATE_ADDRESS,
  Parent = PSP_PARENT,
  Environment = PSP_ENVIRONMENT,
  CommandTail = PSP_COMMAND_TAIL,
};

enum class BdaField : uint16_t {
  MemorySize = BDA_MEMORY_SIZE,
  ShiftState = BDA_SHIFT_STATE,
  TimerTicks = BDA_TIMER_TICKS,
  KeyboardFlags3 = BDA_KEYBOARD_FLAGS3,
  ModuleChain = BDA_MODULE_CHAIN,
};

// The field of the PSP at segment `psp`, `delta` bytes in.
constexpr FarPtr PspAddress(uint16_t psp, PspField field, uint16_t delta = 0) {
  return MakeFarPtr(psp, static_cast<uint16_t>(static_cast<uint16_t>(field) + delta));
}

constexpr FarPtr BdaAddress(BdaField field) { return MakeFarPtr(BDA_SEGMENT, static_cast<uint16_t>(field)); }
#endif
