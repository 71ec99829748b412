// Which DOS functions the logger can describe and which it logs.
#pragma once
#include <stdint.h>

#include "capture/option_layout.h"
#include "capture/resident_settings.h"

// One entry per DOS function number (AH); three bytes, in this order.
struct FunctionOption {
  Boolean Loggable;         // the logger can perform and describe the function
  Boolean DefaultSelected;  // in the start-up selection
  Boolean Selected;         // logged now
};

static_assert(sizeof(FunctionOption) == OPTION_SIZE);
static_assert(__builtin_offsetof(FunctionOption, Loggable) == OPTION_LOGGABLE);
static_assert(__builtin_offsetof(FunctionOption, Selected) == OPTION_SELECTED);

extern FunctionOption FunctionOptions[256];
