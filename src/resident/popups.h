// Popups: routines that run from interrupt level, each on a stack of its
// own, when the manager finds DOS and the BIOS safe to use; the hotkeys that
// request them; and the request state.
#pragma once
#include <stdint.h>

#include "platform/far_memory.h"
#include "platform/interrupt_entry.h"
#include "resident/popup_layout.h"

// A popup routine. Its argument is the interrupted code's registers as the
// entry path saves them; what the routine leaves there is loaded back when
// the popup has finished.
using PopupRoutine = void (*)(RegisterFrame& interrupted);

struct PopupEntry {
  PopupRoutine Routine;  // nullptr: the entry is free
  uint8_t WaitForDos;    // run only when DOS is free, in a DOS context of its own
  uint8_t Requested;     // requested, and not yet finished or dropped
  uint8_t StackInUse;    // a popup runs on this one's stack (kept at the first popup with that stack)
  uint8_t Reserved;
};

#ifdef VUZ_TARGET_DOS  // the layout the assembly reads
static_assert(__builtin_offsetof(PopupEntry, Routine) == POPUP_ROUTINE);
static_assert(__builtin_offsetof(PopupEntry, WaitForDos) == POPUP_WAIT_FOR_DOS);
static_assert(__builtin_offsetof(PopupEntry, Requested) == POPUP_REQUESTED);
static_assert(sizeof(PopupEntry) == POPUP_SIZE && (1 << POPUP_SIZE_SHIFT) == POPUP_SIZE);
static_assert(sizeof(InterruptEntryPoint) == 1 << POPUP_START_SIZE_SHIFT);
#endif

constexpr uint8_t MaxPopups = MAX_POPUPS;
constexpr uint8_t MaxHotkeyScan = MAX_HOTKEY_SCAN;

// A hotkey: the shift mask (01h right Shift, 02h left Shift, 04h Ctrl, 08h
// Alt) in the high byte, the scan code in the low byte.
using Hotkey = uint16_t;

extern "C" {
extern PopupEntry PopupTable[MaxPopups];  // by handle - 1 (handles 1 to 8)
// How each popup starts: RunPopupBody on the popup's stack through the
// entry path, Busy the StackInUse of its stack, never a previous handler.
extern InterruptEntryPoint PopupStarts[MaxPopups];  // by handle - 1
InterruptResult RunPopupBody(RegisterFrame& interrupted);  // popup_run.cpp
// The hotkey of each popup, by handle - 1 (0: the popup has none), and for
// the keyboard handler's first test the scan codes and the shift masks that
// some hotkey has, one bit each. A scan code has one hotkey at most.
extern Hotkey PopupHotkeys[MaxPopups];
extern uint8_t HotkeyScanCodes[32];
extern uint16_t HotkeyShiftMasks;

extern uint8_t DispatchEnabled;   // requests and dispatches are allowed
extern uint8_t PendingPopup;      // the popup last requested
extern uint16_t PopupTicker;      // busy ticks a pending request may still wait; 0: none pending
extern uint16_t HotkeyTicks;      // PopupTicker of a hotkey request
extern uint8_t DosContextActive;  // a popup runs in the DOS context
extern uint8_t UseDosContext;     // decided at each dispatch

// The stack of the entry points whose handlers only request a popup (a
// hotkey's, the flush's): they run with interrupts disabled throughout, so
// one stack serves them all.
extern char RequestStack[];
extern uint8_t RequestBusy;
}

constexpr uint16_t RequestStackSize = 112;  // a request takes 82 bytes of it

// Asks for the popup, for the hotkeys and every other client alike. A
// request that cannot be accepted (popups disabled, the popup requested or
// running already) is dropped; one made while another is pending replaces
// that one. So no hotkey waits behind the flush, which its timer tick asks
// for again once nothing is pending.
void RequestPopup(uint8_t handle, uint16_t ticks);
inline void EnablePopups() { DispatchEnabled = 1; }
inline void DisablePopups() { DispatchEnabled = 0; }

