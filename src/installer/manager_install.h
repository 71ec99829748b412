// The resident manager's start-up: the DOS state it keeps, a conflicting
// timer handler patched, its own interrupts hooked.
#pragma once

// Once per program start, after VectorSlotsStartup and before the main
// sequence.
void ManagerStartup();
void InstallManager();
void CaptureDosState();
