// VUZ-TSR.COM in DOSBox, a real DOS: what it prints and how it ends.
#include <gtest/gtest.h>

#include "dosbox_runner.h"

namespace {

TEST(VuzTsrInDosBox, ShowsTheBannerAndTheUsageAndExitsWithZero) {
  dosbox::RunRequest request;
  request.Files.insert(dosbox::HostFile(VUZ_TSR_COM));
  request.Commands = {{.Line = "VUZ-TSR.COM ?"}};

  const dosbox::RunResult result = dosbox::RunHeadless(request);

  ASSERT_FALSE(result.TimedOut) << result.Log;
  EXPECT_EQ(result.Commands[0].Output,
            "VUZ-TSR 2.1 (7/91) - Vorn I/O logger   Type \"VUZ ?\" for syntax\r\n"
            "\r\n"
            "\r\n"
            "VUZ-TSR [<filename>] [/L] [/U]\r\n"
            "\r\n"
            "  /L - Make logging off when installing VUZ-TSR\r\n"
            "  /U - Uninstall VUZ-TSR.\r\n"
            "\r\n"
            "Run VUZ to set other parameters, or use these hotkeys as shortcuts:\r\n"
            "\r\n"
            "  LeftShift-RightShift-L toggles logging (default ON)\r\n"
            "  LeftShift-RightShift-C clears log file\r\n"
            "  LeftShift-RightShift-U unloads VUZ from memory\r\n"
            "\r\n");
  EXPECT_EQ(result.Commands[0].ExitCode, 0);
}

}  // namespace
