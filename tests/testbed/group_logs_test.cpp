// The log of GROUPS.COM (tests/guest/group_calls.cpp) with VUZ-TSR.COM
// resident on the testbed, byte for byte: a line for each call of the FCB,
// drive and disk transfer area, IOCTL, memory, process and system groups,
// failed calls marked, the functions outside the start-up selection selected
// through the command entry as VUZ.COM selects them. Beside it, the return
// code of a program that ended in each way a program ends under the logger.
#include <gtest/gtest.h>

#include "group_log.h"
#include "resident_logger.h"

namespace testbed {
namespace {

// The loggable functions that the start-up selection leaves out.
constexpr uint8_t UnselectedAtStart[] = {0x18, 0x1A, 0x1D, 0x1E, 0x20, 0x34, 0x37, 0x44, 0x48, 0x49,
                                         0x4A, 0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x58, 0x60, 0x61,
                                         0x62, 0x63, 0x64, 0x66, 0x67, 0x69, 0x6A, 0x6B};

// How the testbed's DOS answers where DOSes differ. Its drive C: reports 8
// sectors of 512 bytes a cluster, 7FF0h clusters, 4000h of them free. Like
// MS-DOS it gives the records read in CX after a block read that met the end
// of the file, reads the new name of an extended rename FCB 7 bytes further
// on, sets bit 6 of a new file's device information word (not written yet)
// beside the drive number (2), answers 440Ah for a local file, gives a
// return code only once and classifies errors 8 and 9 as MS-DOS does.
group_calls::DosAnswers TestbedAnswers() {
  group_calls::DosAnswers dos;
  dos.SectorsPerCluster = 8;
  dos.BytesPerSector = 512;
  dos.Clusters = 0x7FF0;
  dos.FreeClusters = 0x4000;
  dos.ClearsReturnCode = true;
  dos.RecordsReadAtEnd = 1;
  dos.RenamesWithExtendedFcb = true;
  dos.NewFileInformation = 0x0042;
  dos.AnswersHandleRemote = true;
  dos.NotEnoughMemory[0] = 1;  // out of resource, abort, memory
  dos.NotEnoughMemory[1] = 4;
  dos.NotEnoughMemory[2] = 5;
  dos.InvalidBlock[0] = 7;  // application error, abort, memory
  dos.InvalidBlock[1] = 4;
  dos.InvalidBlock[2] = 5;
  return dos;
}

class GroupLogs : public ResidentLogger {
 protected:
  // The testbed's DOS keeps no sharing retry count; MS-DOS takes it with CF
  // clear. A hook below the logger answers 440Bh so.
  void AnswerSharingRetries() {
    machine.HookInterrupt(0x21, [](Registers& r) {
      if (r.AX != 0x440B) return HookAction::Chain;
      r.Flags = static_cast<uint16_t>(r.Flags & ~FlagCarry);
      return HookAction::Return;
    });
  }
};

TEST_F(GroupLogs, EveryCallOfTheGroupsHasItsLine) {
  AnswerSharingRetries();
  Install();
  for (uint8_t function : UnselectedAtStart) Command(14, function);
  Command(33, 1);     // FailedCallLogging
  Command(10, 0, 0);  // no folding
  ASSERT_EQ(machine.Run(VUZ_COM, "BOGUS").ExitCode, 2);  // the return code GROUPS.COM finds
  machine.ClearScreen();

  const RunResult run = machine.Run(GROUPS_COM, "", 50000000);
  ASSERT_EQ(run.End, Ending::Exited) << run.FaultText;
  EXPECT_EQ(run.ExitCode, 0);
  const group_calls::Reported reported = group_calls::ReadReport(machine.ScreenText());
  for (const char* name : group_calls::ReportedNames)
    ASSERT_TRUE(reported.contains(name)) << name << "\n" << machine.ScreenText();
  LetTicksPass();

  const std::string expected = DefaultHeading + group_calls::ExpectedLog(TestbedAnswers(), reported);
  const std::string log = File();
  EXPECT_EQ(log, expected) << group_calls::Differences(expected, log);
  // The testbed notes the IOCTL subfunction it does not know; it answers it
  // as DOS does, with error 1.
  EXPECT_EQ(machine.Unsupported(), std::vector<std::string>{"INT 21h AX=4420"});
}

struct EndCase {
  const char* Name;
  bool ControlC;         // the key typed is Ctrl-C, else "a"
  bool DriveNotReady;    // the disk fails once the key is read; DOS's handler answers abort
  const char* Lines;     // what KEYCODE.COM leaves in the log
  const char* Returned;  // what 4Dh in the program that ran it shows
};

// KEYCODE.COM reads a key with 08h (sent with CF set, which 08h leaves alone,
// so that line is dropped), writes it to KEY.TXT and exits with its code.
// Ended by Ctrl-C inside the key read, or by the abort of a critical error
// inside the create, it leaves no line for the call it ended in; the return
// code tells how it ended all the same.
class ReturnCode : public ResidentLogger, public ::testing::WithParamInterface<EndCase> {
 protected:
  ReturnCode() : ResidentLogger(WithAbortAnswered()) {}
};

TEST_P(ReturnCode, TellsHowTheProgramEnded) {
  const EndCase& c = GetParam();
  Install();
  LetTicksPass();
  RunResult run = machine.Run(KEYCODE_COM, "", 2000000);
  ASSERT_EQ(run.End, Ending::LimitReached) << "not waiting for its key";
  if (c.DriveNotReady) machine.SetDriveNotReady(1);
  if (c.ControlC) {
    machine.PressKey(ScanCtrl);
    machine.TypeKey(0x2E, 0x03);
    machine.ReleaseKey(ScanCtrl);
  } else {
    machine.TypeKey(0x1E, 'a');
  }
  run = machine.Continue(20000000);
  ASSERT_EQ(run.End, Ending::Exited) << run.FaultText;
  EXPECT_EQ(Dos(0x4D00).AX, c.ControlC ? 0x0100 : c.DriveNotReady ? 0x0200 : 0x0061);
  LetTicksPass();
  EXPECT_EQ(File(), DefaultHeading + c.Lines + " $21 $4D Get Return Code     -> " + c.Returned + "\r\n");
  ExpectNoViolations();
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ReturnCode,
    ::testing::Values(EndCase{"Exit", false, false,
                              " $21 $3C Create File         [      ] KEY.TXT -> Handle 5\r\n"
                              " $21 $3E Close File          Handle 5\r\n",
                              "Normal $00/$4C terminate, returned 97"},
                      EndCase{"ControlC", true, false, "", "Control-C pressed, returned 0"},
                      EndCase{"CriticalError", false, true, "", "Critical device error, returned 0"}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace testbed
