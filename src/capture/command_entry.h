// The command entry, through which the configuration program reads and
// changes the resident copy's settings.
#pragma once
#include <stdint.h>

#include "capture/commands.h"
#include "platform/interrupt_entry.h"

extern "C" {
void CommandEntry();  // the entry address published in the module record
extern InterruptEntryPoint CommandEntryPoint;
}

// The stack the entry runs on is the hotkeys' (popups are off while it
// runs): its busy byte is the one that marks that stack in use.
void ShareStackWithPopup(uint8_t popup);
