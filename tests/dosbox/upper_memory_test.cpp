// VUZ-TSR.COM in DOSBox, which has 63 KiB of upper memory: the resident part
// goes there and conventional memory loses at most 1 KiB; after /U both
// are back to the byte, as FREEMEM and DOSBox's MEM show. Without upper
// memory (umb=false) it stays whole in conventional memory.
#include <gtest/gtest.h>

#include <string>

#include "dosbox_runner.h"
#include "expected_texts.h"

namespace {

// FREEMEM, MEM, the installation, FREEMEM, MEM, VUZ's settings, /U, FREEMEM, MEM.
dosbox::RunResult InstallAndUnload(bool upperMemory) {
  dosbox::RunRequest request = dosbox::WithHostFiles({VUZ_TSR_COM, VUZ_COM, FREEMEM_COM});
  request.UpperMemory = upperMemory;
  request.Commands = {{.Line = "FREEMEM.COM"}, {.Line = "MEM"},     {.Line = "VUZ-TSR.COM T.LOG"},
                      {.Line = "FREEMEM.COM"}, {.Line = "MEM"},     {.Line = "VUZ.COM"},
                      {.Line = "VUZ-TSR.COM /U"}, {.Line = "FREEMEM.COM"}, {.Line = "MEM"}};
  return dosbox::RunHeadless(request);
}

unsigned Paragraphs(const dosbox::CommandResult& freeMem) { return std::stoul(freeMem.Output, nullptr, 16); }

// MEM's line about upper memory.
std::string UpperLine(const dosbox::CommandResult& mem) {
  const size_t at = mem.Output.find("upper memory");
  if (at == std::string::npos) return "<none>";
  const size_t start = mem.Output.rfind('\n', at) + 1;
  return mem.Output.substr(start, mem.Output.find('\r', at) - start);
}

TEST(UpperMemoryInDosBox, TheResidentPartGoesThereAndBothMemoriesComeBackAfterUnloading) {
  const dosbox::RunResult result = InstallAndUnload(true);

  ASSERT_FALSE(result.TimedOut) << result.Log;
  EXPECT_EQ(result.Commands[2].ExitCode, 0);
  EXPECT_GT(Paragraphs(result.Commands[0]), Paragraphs(result.Commands[3]));
  EXPECT_LE(Paragraphs(result.Commands[0]) - Paragraphs(result.Commands[3]), 1024u / 16);
  EXPECT_EQ(UpperLine(result.Commands[1]), "        63 Kb free upper memory in 1 blocks (largest UMB 63 Kb)");
  // At least 20 KiB of it taken: the resident part.
  EXPECT_LT(std::stoul(UpperLine(result.Commands[4])), 63u - 20) << UpperLine(result.Commands[4]);
  EXPECT_NE(result.Commands[5].Output.find("  Resident part      upper memory (segment $"), std::string::npos)
      << result.Commands[5].Output;
  EXPECT_EQ(result.Commands[6].Output, expected::Banner + expected::Unloaded);
  EXPECT_EQ(result.Commands[7].Output, result.Commands[0].Output);
  EXPECT_EQ(result.Commands[8].Output, result.Commands[1].Output);
}

TEST(UpperMemoryInDosBox, WithoutUpperMemoryTheCopyStaysWholeInConventionalMemory) {
  const dosbox::RunResult result = InstallAndUnload(false);

  ASSERT_FALSE(result.TimedOut) << result.Log;
  EXPECT_EQ(UpperLine(result.Commands[1]), "<none>") << result.Commands[1].Output;
  EXPECT_GT(Paragraphs(result.Commands[0]) - Paragraphs(result.Commands[3]), 28u * 1024 / 16);
  EXPECT_NE(result.Commands[5].Output.find("  Resident part      conventional memory (segment $"), std::string::npos)
      << result.Commands[5].Output;
  EXPECT_EQ(result.Commands[6].Output, expected::Banner + expected::Unloaded);
  EXPECT_EQ(result.Commands[7].Output, result.Commands[0].Output);
  EXPECT_EQ(result.Commands[8].Output, result.Commands[1].Output);
}

}  // namespace
