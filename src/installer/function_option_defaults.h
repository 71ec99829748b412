// The start-up contents of the per-function option table.
#pragma once

// Fills every entry with the start-up sets; the installer calls it once.
void InitFunctionOptions();
