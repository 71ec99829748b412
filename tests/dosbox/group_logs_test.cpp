// The log of GROUPS.COM (tests/guest/group_calls.cpp) in DOSBox, byte for
// byte: VUZ-TSR.COM installed from the prompt, VUZ.COM selecting the
// functions left out at start-up, logging failed calls and folding nothing,
// then the program's calls of the FCB, drive and disk transfer area, IOCTL,
// memory, process and system groups.
#include <gtest/gtest.h>

#include <string>

#include "dosbox_runner.h"
#include "expected_texts.h"
#include "group_log.h"

namespace {

// DOSBox 0.74's answers, which the log follows. Its drive C: (a mounted
// folder) reports 127 sectors of 512 bytes a cluster, 16383 clusters, 4031
// of them free. Where it is not MS-DOS:
// - 27h: CX comes back as sent, 3, although one record was read before the
//   end of the file (MS-DOS gives the records read);
// - 17h with an extended FCB: it renames nothing (FCBNEW.DAT stays), so the
//   delete of FCBTHREE.DAT that follows finds no file; MS-DOS reads every
//   field of an extended FCB 7 bytes further on, the new name too;
// - 44h/00h of a file just created: no bit 6 (not written yet) beside the
//   drive number;
// - 44h/0Ah: refused as an invalid function (MS-DOS answers it from 3.1 on);
// - 59h: class 0, action 1, locus 0 whatever the error (MS-DOS: 1, 4, 5 for
//   not enough memory; 7, 4, 5 for an invalid memory block);
// - 4Dh: it gives the return code again and again (MS-DOS gives it once,
//   then 0);
// - 2Dh: accepted, but its clock goes on from the host's time, so 2Ch shows
//   another time than the one just set (the line shows what the program got).
group_calls::DosAnswers DosBoxAnswers() {
  group_calls::DosAnswers dos;
  dos.SectorsPerCluster = 127;
  dos.BytesPerSector = 512;
  dos.Clusters = 16383;
  dos.FreeClusters = 4031;
  dos.ClearsReturnCode = false;
  dos.RecordsReadAtEnd = 3;
  dos.RenamesWithExtendedFcb = false;
  dos.NewFileInformation = 0x0002;
  dos.AnswersHandleRemote = false;
  dos.NotEnoughMemory[1] = 1;
  dos.InvalidBlock[1] = 1;
  return dos;
}

TEST(GroupLogsInDosBox, EveryCallOfTheGroupsHasItsLine) {
  dosbox::RunRequest request = dosbox::WithHostFiles({VUZ_TSR_COM, VUZ_COM, GROUPS_COM, WAIT_COM});
  request.Commands = {
      {.Line = "VUZ-TSR.COM VUZ.LOG"},
      {.Line = "VUZ.COM +18 +1A +1D-1E +20 +34 +37 +44 +48-4A +50-55 +58 +60-64 +66-67 +69-6B FAILED ON REPEAT 0"},
      {.Line = "VUZ.COM BOGUS"},  // refused: the return code GROUPS.COM finds
      {.Line = "GROUPS.COM"},
      {.Line = "WAIT.COM"},
  };

  const dosbox::RunResult result = dosbox::RunHeadless(request);

  ASSERT_FALSE(result.TimedOut) << result.Log;
  ASSERT_EQ(result.Commands.size(), 5u);
  EXPECT_EQ(result.Commands[0].ExitCode, 0);
  EXPECT_EQ(result.Commands[1].ExitCode, 0) << result.Commands[1].Output;
  EXPECT_EQ(result.Commands[2].ExitCode, 2);
  EXPECT_EQ(result.Commands[3].ExitCode, 0);
  const group_calls::Reported reported = group_calls::ReadReport(result.Commands[3].Output);
  for (const char* name : group_calls::ReportedNames)
    ASSERT_TRUE(reported.contains(name)) << name << "\n" << result.Commands[3].Output;
  ASSERT_TRUE(result.Files.contains("VUZ.LOG"));

  const std::string expectedLog = expected::Heading(false) + group_calls::ExpectedLog(DosBoxAnswers(), reported);
  const std::string& log = result.Files.at("VUZ.LOG");
  EXPECT_EQ(log, expectedLog) << group_calls::Differences(expectedLog, log);
  // Every file the program made is gone again.
  for (const auto& [name, bytes] : result.Files)
    EXPECT_TRUE(name == "VUZ.LOG" || name.ends_with(".COM")) << name;
}

}  // namespace
