// The per-function options, built from the function ranges below.
#include "capture/function_options.h"

namespace {

struct FunctionRange {
  uint8_t First;
  uint8_t Last;
};

template <unsigned Ranges>
constexpr FunctionSet SetOf(const FunctionRange (&ranges)[Ranges]) {
  FunctionSet set{};
  for (const FunctionRange& range : ranges)
    for (unsigned function = range.First; function <= range.Last; ++function) PutInSet(set, static_cast<uint8_t>(function), true);
  return set;
}

// Every function from 01h to 6Ch but keep process (31h), execute (4Bh) and
// terminate (4Ch), and the network shell functions.
constexpr FunctionRange LoggableSet[] = {
    {0x01, 0x30}, {0x32, 0x4A}, {0x4D, 0x6C}, {0xB6, 0xB6}, {0xB8, 0xB8}, {0xBB, 0xD7}, {0xDA, 0xF3},
};

constexpr FunctionRange DefaultSelection[] = {
    {0x01, 0x17}, {0x19, 0x19}, {0x1B, 0x1C}, {0x1F, 0x1F}, {0x21, 0x30}, {0x32, 0x33}, {0x35, 0x36},
    {0x38, 0x43}, {0x45, 0x47}, {0x4D, 0x4F}, {0x56, 0x57}, {0x59, 0x5F}, {0x65, 0x65}, {0x68, 0x68},
    {0x6C, 0x6C}, {0xB6, 0xB6}, {0xB8, 0xB8}, {0xBB, 0xD7}, {0xDA, 0xF3},
};

}  // namespace

constinit FunctionOptionsRecord FunctionOptions{SetOf(LoggableSet), SetOf(DefaultSelection), SetOf(DefaultSelection)};
