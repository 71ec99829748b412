// What VUZ-TSR.COM /U and VUZ.COM UNLOAD show when the resident copy is gone.
#pragma once
#include <stdint.h>

// "VUZ unloaded", then how many lines could not be written to the log
// file, if any.
void ReportUnloaded(uint32_t unwrittenLines);
