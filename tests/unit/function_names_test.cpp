// The names of DOS functions: rules, subfunction rows and the column limit.
#include "decode/function_names.h"

#include <gtest/gtest.h>

#include "cases/case_runner.h"
#include "test_support.h"

namespace {

// Checks the names given to DOS functions in two ways: against fixed rows, and by sweeping all 256
// function numbers for rules that must hold everywhere. This helper builds one name in a fresh
// text with ample room, so the sweeps see its full length and not a cut one. The last test appends
// to a small text instead, to show the cut.
std::string Name(uint8_t function, int16_t subfunction) {
  FixedText<255> out;
  FunctionName(out, function, subfunction);
  return ToString(out);
}

class NameTable : public testing::TestWithParam<NameCase> {};

TEST_P(NameTable, GivesItsName) { EXPECT_EQ(Name(GetParam().Function, GetParam().Subfunction), GetParam().Expected); }

INSTANTIATE_TEST_SUITE_P(Cases, NameTable, testing::ValuesIn(NameCases));

TEST(UnknownFunctionName, ShowsFunctionAndSubfunction) {
  for (const NameCase& c : UnknownNameCases) {
    FixedText<255> out;
    RunUnknownNameCase(c, out);
    EXPECT_EQ(ToString(out), c.Expected);
  }
}

bool NamedBySubfunction(uint8_t function) {
  for (uint8_t f : {0x2E, 0x33, 0x38, 0x3D, 0x42, 0x43, 0x44, 0x4B, 0x57, 0x58, 0x5C, 0x5D, 0x5E, 0x5F, 0x63, 0x66})
    if (f == function) return true;
  return false;
}

// Every name of every function and subfunction fills the 20-character column
// with a blank behind it; the network shell range is exactly 19 wide.
TEST(FunctionName, EveryNameFitsTheOperationColumn) {
  for (unsigned function = 0; function != 256; ++function) {
    // Starts at the general name and uses an int, since a byte counter would wrap before reaching
    // 256.
    for (int subfunction = NoSubfunction; subfunction != 256; ++subfunction) {
      const std::string name = Name(static_cast<uint8_t>(function), static_cast<int16_t>(subfunction));
      EXPECT_GE(name.size(), 7u) << function << "," << subfunction;
      EXPECT_LE(name.size(), MaxFunctionNameLength) << function << "," << subfunction;
      if (function >= 0xB6 && function <= 0xF3) {
        EXPECT_EQ(name.size(), 19u) << function;
      }
    }
  }
}

TEST(FunctionName, OnlySubfunctionFunctionsDependOnTheSubfunction) {
  for (unsigned function = 0; function != 256; ++function) {
    const std::string general = Name(static_cast<uint8_t>(function), NoSubfunction);
    bool depends = false;
    for (int subfunction = 0; subfunction != 256; ++subfunction)
      depends |= Name(static_cast<uint8_t>(function), static_cast<int16_t>(subfunction)) != general;
    // Equality checks both directions: a function that varies but isn't listed above fails, and so
    // does a listed one that never varies.
    EXPECT_EQ(depends, NamedBySubfunction(static_cast<uint8_t>(function))) << std::hex << function;
  }
}

TEST(FunctionName, AppendsBehindWhatIsThere) {
  FixedText<30> out;
  AppendText(out, "> ");
  FunctionName(out, 0xC7, 0);
  FunctionName(out, 0x3E, 0);
  // The prefix takes 2 of the 30 characters and the padded first name 19, leaving 9 for the
  // second, which loses its final "e".
  EXPECT_EQ(ToString(out), "> NW TTS             Close Fil");
}

}  // namespace
