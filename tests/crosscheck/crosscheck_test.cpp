// The shared case tables give the same results in the 16-bit build, run on
// the testbed, as in the native build.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testbed/testbed.h"

namespace {

std::string NativeResults() {
  // Binary mode keeps the line ends for the byte comparison; a file that does not open gives an
  // empty string, which the test refuses.
  std::ifstream in(NATIVE_RESULTS, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(CrossCheck, The16BitBuildGivesTheNativeResults) {
  const std::string native = NativeResults();
  ASSERT_FALSE(native.empty()) << NATIVE_RESULTS;
  testbed::Testbed bed;
  // 200 times the default limit, still within 32 bits.
  const testbed::RunResult run = bed.Run(XCHECK_COM, "", 4000000000u);
  ASSERT_EQ(run.End, testbed::Ending::Exited) << run.FaultText << "; output so far:\n" << bed.ScreenText();
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_TRUE(bed.Unsupported().empty());
  const std::vector<std::string> expected = Lines(native);
  const std::vector<std::string> guest = Lines(bed.ScreenText());
  // Not fatal, so that the loop below can still show which lines differ; it stops at the shorter
  // list or after ten differences.
  EXPECT_EQ(guest.size(), expected.size());
  unsigned differences = 0;
  for (size_t i = 0; i != expected.size() && i != guest.size() && differences != 10; ++i) {
    if (guest[i] != expected[i]) {
      ++differences;
      ADD_FAILURE() << "16-bit: " << guest[i] << "\nnative: " << expected[i];
    }
  }
  // Catches what splitting hides: "a\n" and "a" give the same lines but are different texts.
  EXPECT_EQ(bed.ScreenText(), native) << "byte for byte, line ends included";
}

}  // namespace
