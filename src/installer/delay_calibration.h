// The delay loop measured against the BIOS tick.
#pragma once

// Measures LoopsPerMs; once, at installation.
void CalibrateDelay();
