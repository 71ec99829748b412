// VUZ-TSR.COM in DOSBox, a real DOS: what it prints and how it ends.
#include <gtest/gtest.h>

#include "dosbox_runner.h"
#include "expected_texts.h"

namespace {

TEST(VuzTsrInDosBox, ShowsTheBannerAndTheUsageAndExitsWithZero) {
  dosbox::RunRequest request = dosbox::WithHostFiles({VUZ_TSR_COM});
  request.Commands = {{.Line = "VUZ-TSR.COM ?"}};

  const dosbox::RunResult result = dosbox::RunHeadless(request);

  ASSERT_FALSE(result.TimedOut) << result.Log;
  EXPECT_EQ(result.Commands[0].Output, expected::Banner + expected::Usage);
  EXPECT_EQ(result.Commands[0].ExitCode, 0);
}

}  // namespace
