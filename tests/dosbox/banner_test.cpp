// VUZ-TSR.COM in DOSBox, a real DOS: what it prints and how it ends.
#include <gtest/gtest.h>

#include "dosbox_runner.h"

namespace {

TEST(VuzTsrInDosBox, WritesTheBannerAndAnEmptyLineAndExitsWithZero) {
  dosbox::RunRequest request;
  request.Files.insert(dosbox::HostFile(VUZ_TSR_COM));
  request.Commands = {{.Line = "VUZ-TSR.COM"}};

  const dosbox::RunResult result = dosbox::RunHeadless(request);

  ASSERT_FALSE(result.TimedOut) << result.Log;
  EXPECT_EQ(result.Commands[0].Output,
            "VUZ-TSR 2.1 (7/91) - Vorn I/O logger   Type \"VUZ ?\" for syntax\r\n"
            "\r\n");
  EXPECT_EQ(result.Commands[0].ExitCode, 0);
}

}  // namespace
