// The start-up contents of the per-function option table.
#include "installer/function_option_defaults.h"

#include "capture/function_options.h"

namespace {

struct FunctionRange {
  uint8_t First;
  uint8_t Last;
};

// Every function from 01h to 6Ch but keep process (31h), execute (4Bh) and
// terminate (4Ch), and the network shell functions.
constinit FunctionRange LoggableSet[] = {
    {0x01, 0x30}, {0x32, 0x4A}, {0x4D, 0x6C}, {0xB6, 0xB6}, {0xB8, 0xB8}, {0xBB, 0xD7}, {0xDA, 0xF3},
};

constinit FunctionRange DefaultSelection[] = {
    {0x01, 0x17}, {0x19, 0x19}, {0x1B, 0x1C}, {0x1F, 0x1F}, {0x21, 0x30}, {0x32, 0x33}, {0x35, 0x36},
    {0x38, 0x43}, {0x45, 0x47}, {0x4D, 0x4F}, {0x56, 0x57}, {0x59, 0x5F}, {0x65, 0x65}, {0x68, 0x68},
    {0x6C, 0x6C}, {0xB6, 0xB6}, {0xB8, 0xB8}, {0xBB, 0xD7}, {0xDA, 0xF3},
};

constexpr unsigned LoggableRanges = sizeof LoggableSet / sizeof LoggableSet[0];
constexpr unsigned DefaultRanges = sizeof DefaultSelection / sizeof DefaultSelection[0];

Boolean InRanges(const FunctionRange* range, const FunctionRange* end, uint8_t function) {
  for (; range != end; ++range)
    if (function >= range->First && function <= range->Last) return 1;
  return 0;
}

}  // namespace

void InitFunctionOptions() {
  for (unsigned function = 0; function != 256; ++function) {
    FunctionOption& option = FunctionOptions[function];
    option.Loggable = InRanges(LoggableSet, LoggableSet + LoggableRanges, static_cast<uint8_t>(function));
    option.DefaultSelected = InRanges(DefaultSelection, DefaultSelection + DefaultRanges, static_cast<uint8_t>(function));
    option.Selected = option.DefaultSelected;
  }
}
