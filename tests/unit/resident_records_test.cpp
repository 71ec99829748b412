// The start-up function options. (The settings' start values are read back
// through the command entry of the installed program, in its own tests.)
#include <gtest/gtest.h>

#include "capture/function_options.h"

namespace {

// Checks the function sets the program starts with in two passes. The first goes through all 256
// function numbers, counting members and comparing the sets with each other; the second compares
// single functions with the rows of a table.
struct OptionCase {
  uint8_t Function;
  bool Loggable;
  bool Selected;
};

const OptionCase OptionCases[] = {
    {0x00, 0, 0}, {0x01, 1, 1}, {0x18, 1, 0}, {0x1A, 1, 0}, {0x30, 1, 1}, {0x31, 0, 0}, {0x34, 1, 0},
    {0x3D, 1, 1}, {0x3F, 1, 1}, {0x40, 1, 1}, {0x44, 1, 0}, {0x4A, 1, 0}, {0x4B, 0, 0}, {0x4C, 0, 0},
    {0x4D, 1, 1}, {0x5F, 1, 1}, {0x6B, 1, 0}, {0x6C, 1, 1}, {0x6D, 0, 0}, {0xB5, 0, 0}, {0xB6, 1, 1},
    {0xB7, 0, 0}, {0xB8, 1, 1}, {0xBA, 0, 0}, {0xBB, 1, 1}, {0xD7, 1, 1}, {0xD8, 0, 0}, {0xD9, 0, 0},
    {0xDA, 1, 1}, {0xF3, 1, 1}, {0xF4, 0, 0}, {0xFF, 0, 0},
};

TEST(FunctionOptions, HoldTheStartUpSets) {
  const FunctionOptionsRecord& options = FunctionOptions;
  unsigned loggable = 0;
  unsigned selected = 0;
  // The counter is wider than a byte, since a uint8_t would wrap from FFh to 0 and the loop would
  // not end.
  for (unsigned n = 0; n <= 0xFF; ++n) {
    const uint8_t function = static_cast<uint8_t>(n);
    loggable += InSet(options.Loggable, function);
    selected += InSet(options.DefaultSelected, function);
    EXPECT_EQ(InSet(options.Selected, function), InSet(options.DefaultSelected, function)) << std::hex << n;
    EXPECT_TRUE(InSet(options.Loggable, function) || !InSet(options.DefaultSelected, function))
        << "only loggable functions are selected";
  }
  // The totals catch a change to a function that has no row in the table; 162 less 134 leaves 28
  // loggable functions unselected at the start.
  EXPECT_EQ(loggable, 162u);
  EXPECT_EQ(selected, 134u);
  for (const OptionCase& c : OptionCases) {
    EXPECT_EQ(InSet(options.Loggable, c.Function), c.Loggable) << std::hex << int(c.Function);
    EXPECT_EQ(InSet(options.DefaultSelected, c.Function), c.Selected) << std::hex << int(c.Function);
  }
}

}  // namespace
