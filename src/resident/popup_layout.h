/* The popup records that the dispatch and keyboard handlers read: a
   PopupEntry and its start, an InterruptEntryPoint (platform/interrupt_entry.h),
   both by handle - 1 (handles are 1 to 8). Included by popups.h, which checks them, by the handlers
   and by the tests. */
#pragma once

/* PopupEntry */
#define POPUP_ROUTINE 0
#define POPUP_WAIT_FOR_DOS 4
#define POPUP_REQUESTED 5
#define POPUP_SIZE 8
#define POPUP_SIZE_SHIFT 3

/* PopupStarts: one InterruptEntryPoint a handle */
#define POPUP_START_SIZE_SHIFT 4

#define MAX_POPUPS 8
#define MAX_HOTKEY_SCAN 0x58
