// Popups: routines that run from interrupt level, each on a stack of its
// own, when the manager finds DOS and the BIOS safe to use; the hotkeys that
// request them; and the request state.
#pragma once
#include <stdint.h>

#include "platform/far_memory.h"
#include "resident/layout.h"

// A popup routine. Its argument is the far address (offset in the low word)
// of the interrupted code's AX, BX, CX, DX, BP, SI, DI, DS, ES and flags,
// which are loaded back when the popup has finished.
using PopupRoutine = void (*)(uint32_t savedRegisters);

struct PopupEntry {
  PopupRoutine Routine;  // nullptr: the entry is free
  char* StackTop;        // the address just past the end of the routine's stack
  uint8_t WaitForDos;    // run only when DOS is free, in a DOS context of its own
  uint8_t Requested;     // requested, and not yet finished or dropped
  uint8_t StackOwner;    // the first popup with the same stack: StackInUse is kept there
  uint8_t Reserved[5];
};

#ifdef VUZ_TARGET_DOS  // the layout the assembly reads
static_assert(__builtin_offsetof(PopupEntry, StackTop) == POPUP_STACK_TOP);
static_assert(__builtin_offsetof(PopupEntry, WaitForDos) == POPUP_WAIT_FOR_DOS);
static_assert(__builtin_offsetof(PopupEntry, Requested) == POPUP_REQUESTED);
static_assert(__builtin_offsetof(PopupEntry, StackOwner) == POPUP_STACK_OWNER);
static_assert(sizeof(PopupEntry) == POPUP_SIZE && (1 << POPUP_SIZE_SHIFT) == POPUP_SIZE);
#endif

constexpr uint8_t MaxPopups = 8;
constexpr uint8_t MaxHotkeyScan = MAX_HOTKEY_SCAN;

// A hotkey: the shift mask (01h right Shift, 02h left Shift, 04h Ctrl, 08h
// Alt) in the high byte, the scan code in the low byte.
using Hotkey = uint16_t;

extern "C" {
extern PopupEntry PopupTable[MaxPopups + 1];  // handles 1 to 8
extern uint8_t StackInUse[MaxPopups + 1];     // by StackOwner: a popup runs on that stack
// HotkeyTable, by scan code: the popup (0: none) and the shift mask.
extern uint8_t HotkeyPopup[MaxHotkeyScan + 1];
extern uint8_t HotkeyMask[MaxHotkeyScan + 1];

extern uint8_t DispatchEnabled;   // requests and dispatches are allowed
extern uint8_t PendingPopup;      // the popup last requested
extern uint16_t PopupTicker;      // busy ticks a pending request may still wait; 0: none pending
extern uint16_t HotkeyTicks;      // PopupTicker of a hotkey request
extern uint8_t DosContextActive;  // a popup runs in the DOS context
extern uint8_t UseDosContext;     // decided at each dispatch
}

// Asks for the popup; a request that cannot be accepted is dropped.
void RequestPopup(uint8_t handle, uint16_t ticks);
void EnablePopups();
void DisablePopups();

