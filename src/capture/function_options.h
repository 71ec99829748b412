// Which DOS functions the logger can describe and which it logs.
#pragma once
#include <stdint.h>

#include "capture/resident_settings.h"

// One entry per DOS function number (AH); three bytes, in this order.
struct FunctionOption {
  Boolean Loggable;         // the logger can perform and describe the function
  Boolean DefaultSelected;  // in the start-up selection
  Boolean Selected;         // in the selection now
};

extern FunctionOption FunctionOptions[256];
