// The resident manager's start-up: the DOS state it keeps, a conflicting
// timer handler patched, its own interrupts hooked.
#pragma once
#include <stdint.h>

// Once per program start, after VectorSlotsStartup and before the main
// sequence.
void ManagerStartup();
void InstallManager();
void CaptureDosState();

// A conflicting timer handler was found and could not be patched: the
// program must not stay resident.
extern uint8_t ResidentConflict;
