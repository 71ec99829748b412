// VUZ-TSR.COM's installer on the emulated PC: the command line and its
// switches, the questions about the log file and the keys they take, every
// message and exit code, the default log file name, refusing a second copy,
// unloading with /U, and a successful installation's first log lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "expected_texts.h"
#include "resident/popup_layout.h"
#include "resident_helpers.h"
#include "resident_logger.h"
#include "testbed/testbed.h"

namespace testbed {
namespace {

using namespace expected;

const std::string Canceled = "VUZ installation canceled - give a new log file\r\n";
const std::string FileUsage = "Usage: VUZ [log_filename]\r\n";

// Keys as INT 16h gives them: an extended key has AL = 0. F7's and Alt-2's
// scan codes read as 'A' and 'y' where the second byte is not discarded.
struct Key {
  uint8_t Scan;
  uint8_t Ascii;
};
constexpr Key F1{0x3B, 0};
constexpr Key F7{0x41, 0};
constexpr Key Alt2{0x79, 0};
constexpr Key Enter{0x1C, '\r'};
Key Letter(char c) {
  static const char* const Rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static const uint8_t RowStart[] = {0x10, 0x1E, 0x2C};
  const char lower = static_cast<char>(c | 0x20);
  for (int row = 0; row != 3; ++row)
    for (int i = 0; Rows[row][i] != '\0'; ++i)
      if (Rows[row][i] == lower) return {static_cast<uint8_t>(RowStart[row] + i), static_cast<uint8_t>(c)};
  return {0x02, static_cast<uint8_t>(c)};  // digits and the rest: any scan code will do
}

class Installer : public ResidentProgramTest {
 protected:
  void Type(std::initializer_list<Key> keys) {
    for (Key k : keys) machine.TypeKey(k.Scan, k.Ascii);
  }
  void Type(const std::string& letters) {
    for (char c : letters) {
      const Key k = Letter(c);
      machine.TypeKey(k.Scan, k.Ascii);
    }
  }

  RunResult Start(const std::string& arguments, uint64_t limit = 0) { return machine.Run(VUZ_TSR_COM, arguments, limit); }

  // Installs a copy that goes resident, and keeps its symbols.
  void Install(const std::string& arguments) { MakeResident(VUZ_TSR_COM, arguments); }

  uint8_t LoggingOn() const { return Byte("ResidentSettings", VUZ_SETTING(LoggingOn)); }

  // The names on drive C: besides the program itself.
  std::set<std::string> FilesOfC() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(machine.DriveCFolder()))
      if (entry.path().filename() != "VUZ-TSR.COM") names.insert(entry.path().filename().string());
    return names;
  }
  std::string File(const std::string& name) const { return machine.ReadFile(name).value_or("<none>"); }

  bool ChainAnswered() { return AskModuleChain(machine).AX == 0x0F0F; }

  void Chord(Key key) {
    TypeWithBothShifts(machine, key.Scan, key.Ascii);
    machine.Idle(3);
  }

  // An open of the log file by the foreground program: a call the copy logs
  // while logging is on.
  void OpenFile(const std::string& name) {
    RegisterFrame regs = WithName(machine, 0x3D00, name);
    machine.Interrupt(0x21, regs);
    RegisterFrame close{};
    close.AX = 0x3E00;
    close.BX = regs.AX;
    machine.Interrupt(0x21, close);
  }
};

TEST_F(Installer, InstallsShowsWhereItLogsAndTheLogStartsWithTheHeading) {
  const std::vector<uint32_t> before = AllVectors(machine);
  Install("log.txt");
  EXPECT_EQ(machine.ScreenText(), Banner + Installed("C:\\LOG.TXT"));
  EXPECT_EQ(LoggingOn(), 1);
  EXPECT_EQ(machine.ReadByte(At("AppendMode")), 0);
  const uint8_t hooked[] = {0x1C, 0x21, 0x25, 0x26, 0x11, 0x12};
  for (uint8_t n : hooked) {
    EXPECT_EQ(machine.Vector(n).Segment, tsr.Psp) << std::hex << int{n};
    EXPECT_NE(machine.ReadDword(MakeFarPtr(0, static_cast<uint16_t>(n * 4))), before[n]) << std::hex << int{n};
  }
  EXPECT_TRUE(ChainAnswered());
  machine.Idle(3);
  // The installer's own calls after hooking INT 21h left no line behind.
  EXPECT_EQ(File("LOG.TXT"), Heading(false));
  ExpectNoViolations();
}

// /L, -L, /l and any longer switch that starts with L: resident with logging
// off; the first L hotkey turns it on.
TEST_F(Installer, LoggingOffSwitchInEveryFormAndTheHotkeyTurnsItOn) {
  for (const char* arguments : {"log.txt -L", "/l log.txt", "/Loff log.txt"}) {
    SCOPED_TRACE(arguments);
    Testbed fresh;
    RunResult run = fresh.Run(VUZ_TSR_COM, arguments);
    ASSERT_EQ(run.End, Ending::Resident) << fresh.ScreenText();
    EXPECT_EQ(fresh.ScreenText(), Banner + Installed("C:\\LOG.TXT"));
    EXPECT_EQ(fresh.ReadByte(FarAdvance(*fresh.LastProgram().Symbol("ResidentSettings"), VUZ_SETTING(LoggingOn))), 0);
  }
  Install("/L log.txt");
  EXPECT_EQ(LoggingOn(), 0);
  OpenFile("LOG.TXT");
  machine.Idle(3);
  EXPECT_EQ(File("LOG.TXT"), Heading(false));
  Chord(Letter('l'));
  EXPECT_EQ(LoggingOn(), 1);
  OpenFile("LOG.TXT");
  machine.Idle(3);
  const std::string log = File("LOG.TXT");
  ASSERT_GT(log.size(), Heading(false).size());
  EXPECT_EQ(log.substr(0, Heading(false).size()), Heading(false));
  EXPECT_NE(log.find("LOG.TXT -> Handle", Heading(false).size()), std::string::npos) << log;
  ExpectNoViolations();
}

// Command lines that end the program at once: what it shows after the
// banner and its exit code. Nothing is installed and no file is made.
struct EndingCase {
  const char* Arguments;
  std::string Output;
  uint8_t ExitCode;
};

TEST_F(Installer, CommandLinesThatEndTheProgramLeaveNothingBehind) {
  const std::string notResident = "Program is not resident. Cannot unload.\r\n";
  const EndingCase cases[] = {
      {"?", Usage, 0},
      {"? /X", Usage, 0},
      {"/?", Usage, 0},
      {"log.txt -?", Usage, 0},
      {"/L /? /X", Usage, 0},
      {"/X", "/X is not a valid parameter.\r\n" + Usage, 1},
      {"-q log.txt", "-q is not a valid parameter.\r\n" + Usage, 1},
      {"/X /?", "/X is not a valid parameter.\r\n" + Usage, 1},
      {"log.txt other.txt", "other.txt is not a valid parameter.\r\n" + Usage, 1},
      {"log.txt ?", "? is not a valid parameter.\r\n" + Usage, 1},
      {"log.txt -", "- is not a valid parameter.\r\n" + Usage, 1},
      {"log.txt /", "/ is not a valid parameter.\r\n" + Usage, 1},
      {"/U", notResident, 1},
      {"log.txt -u", notResident, 1},
      {"/Uninstall /X", notResident, 1},
  };
  for (const EndingCase& c : cases) {
    SCOPED_TRACE(c.Arguments);
    Testbed fresh;
    const std::vector<uint32_t> vectors = AllVectors(fresh);
    const uint16_t free = LargestFreeBlock(fresh);
    const RunResult run = fresh.Run(VUZ_TSR_COM, c.Arguments);
    ASSERT_EQ(run.End, Ending::Exited) << run.FaultText;
    EXPECT_EQ(run.ExitCode, c.ExitCode);
    EXPECT_EQ(fresh.ScreenText(), Banner + c.Output);
    EXPECT_EQ(AllVectors(fresh), vectors);
    EXPECT_EQ(LargestFreeBlock(fresh), free);
    EXPECT_FALSE(fresh.ReadFile("LOG.TXT").has_value());
    EXPECT_TRUE(fresh.Unsupported().empty()) << fresh.Unsupported().front();
  }
}

TEST_F(Installer, SlashOrDashAloneIsAFileName) {
  Install("-");
  EXPECT_EQ(machine.ScreenText(), Banner + Installed("C:\\-"));
  machine.Idle(3);
  EXPECT_EQ(File("-"), Heading(false));

  // "/" alone names the root directory, which cannot be created as a file.
  Testbed fresh;
  const RunResult run = fresh.Run(VUZ_TSR_COM, "/");
  ASSERT_EQ(run.End, Ending::Exited) << run.FaultText;
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(fresh.ScreenText(), Banner + "Could not create C:/\r\n" + FileUsage);
}

// The existing-file question: it waits without a word for one of a, e, c in
// either case, ignoring other keys and both bytes of an extended key, then
// echoes the answer in upper case.
TEST_F(Installer, ExistingFileQuestionWaitsForAnAllowedKeyAndEchoesIt) {
  machine.WriteFile("LOG.TXT", "old\r\n");
  const std::string asked = Banner + ExistsQuestion("C:\\LOG.TXT");
  EXPECT_EQ(Start("log.txt", 2000000).End, Ending::LimitReached);
  EXPECT_EQ(machine.ScreenText(), asked);
  Type({F7, F1, Enter});  // F7 is 0, 41h: "A" unless the scan code is dropped
  Type("xyn1");
  EXPECT_EQ(machine.Continue(2000000).End, Ending::LimitReached);
  EXPECT_EQ(machine.ScreenText(), asked);
  Type("A");
  ASSERT_EQ(machine.Continue().End, Ending::Resident) << machine.ScreenText();
  tsr = machine.LastProgram();
  EXPECT_EQ(machine.ScreenText(), asked + "A\r\n\r\n" + Installed("C:\\LOG.TXT"));
  EXPECT_EQ(machine.ReadByte(At("AppendMode")), 1);
  machine.Idle(3);
  EXPECT_EQ(File("LOG.TXT"), "old\r\n" + Heading(true));
  ExpectNoViolations();
}

// Each answer to the existing-file question, the keys typed ahead of it.
struct AnswerCase {
  std::vector<Key> Keys;
  std::string Echo;
  bool Resident;
  std::string Prepared;  // the file when the logger's hooks go in, before any flush
  std::string Log;       // the file after the installation and a flush
};

TEST_F(Installer, EachAnswerToTheExistingFileQuestion) {
  const std::string old = "old\r\n";
  const AnswerCase cases[] = {
      {{Letter('a')}, "A", true, old, old + Heading(true)},
      {{F7, Letter('e')}, "E", true, "", Heading(false)},
      {{Letter('q'), Letter('E')}, "E", true, "", Heading(false)},
      {{Letter('c')}, "C", false, "<none>", old},
      {{Letter('y'), Letter('C')}, "C", false, "<none>", old},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.Echo + (c.Keys.size() > 1 ? " after another key" : ""));
    Testbed fresh;
    fresh.WriteFile("LOG.TXT", old);
    // Setting the INT 1Ch vector is the first step of hooking: no flush can
    // have run before it.
    std::string prepared = "<none>";
    fresh.HookInterrupt(0x21, [&](Registers& r) {
      if (r.AX == 0x251C) prepared = fresh.ReadFile("LOG.TXT").value_or("<gone>");
      return HookAction::Chain;
    });
    const std::vector<uint32_t> vectors = AllVectors(fresh);
    for (Key k : c.Keys) fresh.TypeKey(k.Scan, k.Ascii);
    const RunResult run = fresh.Run(VUZ_TSR_COM, "log.txt");
    EXPECT_EQ(prepared, c.Prepared);
    const std::string asked = Banner + ExistsQuestion("C:\\LOG.TXT") + c.Echo + "\r\n";
    if (c.Resident) {
      ASSERT_EQ(run.End, Ending::Resident) << fresh.ScreenText();
      EXPECT_EQ(fresh.ScreenText(), asked + "\r\n" + Installed("C:\\LOG.TXT"));
      fresh.Idle(3);
    } else {
      ASSERT_EQ(run.End, Ending::Exited) << fresh.ScreenText();
      EXPECT_EQ(run.ExitCode, 1);
      EXPECT_EQ(fresh.ScreenText(), asked + Canceled);
      EXPECT_EQ(AllVectors(fresh), vectors);
      EXPECT_EQ(fresh.FileAttributes("LOG.TXT"), AttrArchive);
    }
    EXPECT_EQ(fresh.ReadFile("LOG.TXT").value_or("<none>"), c.Log);
    EXPECT_TRUE(fresh.Unsupported().empty()) << fresh.Unsupported().front();
  }
}

// The read-only question, then the existing-file question on the same file.
struct ReadOnlyCase {
  std::vector<Key> Keys;
  std::string Output;  // after the question
  bool Resident;
};

TEST_F(Installer, ReadOnlyQuestionLiftsTheAttributeOrCancels) {
  const std::string old = "old\r\n";
  const ReadOnlyCase cases[] = {
      {{Letter('y'), Letter('a')}, "Y\r\n\r\n" + ExistsQuestion("C:\\LOG.TXT") + "A\r\n\r\n" + Installed("C:\\LOG.TXT"), true},
      {{Alt2, Letter('a'), F1, Letter('Y'), Letter('a')},
       "Y\r\n\r\n" + ExistsQuestion("C:\\LOG.TXT") + "A\r\n\r\n" + Installed("C:\\LOG.TXT"), true},
      {{Letter('n')}, "N\r\n" + Canceled, false},
      {{Letter('e'), Alt2, Letter('N')}, "N\r\n" + Canceled, false},
  };
  for (const ReadOnlyCase& c : cases) {
    SCOPED_TRACE(c.Output.substr(0, 1) + " after " + std::to_string(c.Keys.size() - 1) + " other keys");
    Testbed fresh;
    fresh.WriteFile("LOG.TXT", old, AttrReadOnly | AttrArchive);
    const std::vector<uint32_t> vectors = AllVectors(fresh);
    for (Key k : c.Keys) fresh.TypeKey(k.Scan, k.Ascii);
    const RunResult run = fresh.Run(VUZ_TSR_COM, "log.txt");
    EXPECT_EQ(fresh.ScreenText(), Banner + ReadOnlyQuestion("C:\\LOG.TXT") + c.Output);
    if (c.Resident) {
      ASSERT_EQ(run.End, Ending::Resident) << fresh.ScreenText();
      EXPECT_EQ(fresh.FileAttributes("LOG.TXT"), AttrArchive);
      fresh.Idle(3);
      EXPECT_EQ(fresh.ReadFile("LOG.TXT").value_or(""), old + Heading(true));
    } else {
      ASSERT_EQ(run.End, Ending::Exited) << fresh.ScreenText();
      EXPECT_EQ(run.ExitCode, 1);
      EXPECT_EQ(fresh.FileAttributes("LOG.TXT"), AttrReadOnly | AttrArchive);
      EXPECT_EQ(fresh.ReadFile("LOG.TXT").value_or(""), old);
      EXPECT_EQ(AllVectors(fresh), vectors);
    }
    EXPECT_TRUE(fresh.Unsupported().empty()) << fresh.Unsupported().front();
  }
}

// Ctrl-C at either question ends the installation through the exit
// handlers: every hook the resident manager had put in goes back.
TEST_F(Installer, CtrlCAtAQuestionEndsTheProgramWithEveryVectorBack) {
  const Key ctrlC{0x2E, 0x03};
  for (uint8_t attributes : {uint8_t{AttrArchive}, uint8_t{AttrReadOnly | AttrArchive}}) {
    SCOPED_TRACE(int{attributes});
    Testbed fresh;
    fresh.WriteFile("LOG.TXT", "old\r\n", attributes);
    const std::vector<uint32_t> vectors = AllVectors(fresh);
    const uint16_t free = LargestFreeBlock(fresh);
    fresh.TypeKey(ctrlC.Scan, ctrlC.Ascii);
    const RunResult run = fresh.Run(VUZ_TSR_COM, "log.txt");
    ASSERT_EQ(run.End, Ending::Exited) << run.FaultText;
    EXPECT_EQ(run.ExitCode, 1);
    const std::string question = attributes & AttrReadOnly ? ReadOnlyQuestion("C:\\LOG.TXT") : ExistsQuestion("C:\\LOG.TXT");
    EXPECT_EQ(fresh.ScreenText(), Banner + question + "^C\r\n");
    EXPECT_EQ(AllVectors(fresh), vectors);
    EXPECT_EQ(LargestFreeBlock(fresh), free);
    EXPECT_EQ(fresh.ReadFile("LOG.TXT").value_or(""), "old\r\n");
    EXPECT_EQ(fresh.FileAttributes("LOG.TXT"), attributes);
    EXPECT_TRUE(fresh.Unsupported().empty()) << fresh.Unsupported().front();
  }
}

// The name is upper-cased, and a relative one completed with the current
// drive and directory, in the questions, in the messages and in the
// "Logging to " line; a name that cannot be created ends the installation.
TEST_F(Installer, NameIsUpperCasedAndOneThatCannotBeCreatedIsReported) {
  machine.WriteFile("MIXED.LOG", "x");
  Type("e");
  Install("c:\\Mixed.Log");
  EXPECT_EQ(machine.ScreenText(), Banner + ExistsQuestion("C:\\MIXED.LOG") + "E\r\n\r\n" + Installed("C:\\MIXED.LOG"));
  machine.Idle(3);
  EXPECT_EQ(File("MIXED.LOG"), Heading(false));

  std::filesystem::create_directory(machine.DriveCFolder() / "SUB");
  const std::string longName = "x:\\" + std::string(90, 'n');
  struct Case {
    std::string Arguments;
    std::string Name;
  };
  const Case cases[] = {
      {"x:\\log.txt", "X:\\LOG.TXT"},      // a drive that does not exist
      {"c:\\nodir\\log.txt", "C:\\NODIR\\LOG.TXT"},
      {"sub", "C:\\SUB"},                 // a directory
      {longName, "X:\\" + std::string(76, 'N')},  // cut to 79 characters
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Arguments);
    Testbed fresh;
    std::filesystem::create_directory(fresh.DriveCFolder() / "SUB");
    const std::vector<uint32_t> vectors = AllVectors(fresh);
    const RunResult run = fresh.Run(VUZ_TSR_COM, c.Arguments);
    ASSERT_EQ(run.End, Ending::Exited) << run.FaultText;
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(fresh.ScreenText(), Banner + "Could not create " + c.Name + "\r\n" + FileUsage);
    EXPECT_EQ(AllVectors(fresh), vectors);
    EXPECT_TRUE(fresh.Unsupported().empty()) << fresh.Unsupported().front();
  }
}

// A file that cannot be made anew: erasing fails, or lifting the read-only
// attribute fails unreported and the file then cannot be opened or created.
TEST_F(Installer, FileThatCannotBeMadeAnewIsReported) {
  struct Case {
    const char* What;
    uint8_t Attributes;
    uint16_t FailingAx;  // the DOS call the hook fails with "access denied"
    std::string Output;
  };
  const Case cases[] = {
      {"erase", AttrArchive, 0x3C00, ExistsQuestion("C:\\LOG.TXT") + "E\r\nCould not erase C:\\LOG.TXT\r\n" + FileUsage},
      {"lift read-only", AttrReadOnly | AttrArchive, 0x4301,
       ReadOnlyQuestion("C:\\LOG.TXT") + "Y\r\n\r\nCould not create C:\\LOG.TXT\r\n" + FileUsage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Testbed fresh;
    fresh.WriteFile("LOG.TXT", "old\r\n", c.Attributes);
    fresh.HookInterrupt(0x21, [&](Registers& r) {
      if ((r.AX & 0xFF00) != (c.FailingAx & 0xFF00) || ((c.FailingAx & 0xFF) != 0 && r.AL != (c.FailingAx & 0xFF)))
        return HookAction::Chain;
      r.AX = 0x0005;
      r.Flags |= FlagCarry;
      return HookAction::Return;
    });
    const std::vector<uint32_t> vectors = AllVectors(fresh);
    fresh.TypeKey(Letter('y').Scan, 'y');
    fresh.TypeKey(Letter('e').Scan, 'e');
    const RunResult run = fresh.Run(VUZ_TSR_COM, "log.txt");
    ASSERT_EQ(run.End, Ending::Exited) << run.FaultText << fresh.ScreenText();
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(fresh.ScreenText(), Banner + c.Output);
    EXPECT_EQ(fresh.ReadFile("LOG.TXT").value_or(""), "old\r\n");
    EXPECT_EQ(AllVectors(fresh), vectors);
  }
}

// The default name: the current drive and ":\VUZ", or C:\VUZ from drive A
// or B when drive C answers. The testbed has only drive C: a hook on INT 21h
// plays a DOS whose current drive is another one.
struct DefaultNameCase {
  const char* What;
  uint8_t Drive;         // the current drive function 19h reports, 0 = A:
  bool DriveCAnswers;    // function 36h for drive 3
  bool DirectoryReadable;  // function 47h for the current drive
  std::string Output;
  uint8_t ExitCode;
};

TEST_F(Installer, DefaultNameFollowsTheCurrentDrive) {
  Install("");
  EXPECT_EQ(machine.ScreenText(), Banner + Installed("C:\\VUZ"));
  machine.Idle(3);
  EXPECT_EQ(File("VUZ"), Heading(false));

  const DefaultNameCase cases[] = {
      {"drive A, C present", 0, true, true, Installed("C:\\VUZ"), 0},
      {"drive B, C present", 1, true, true, Installed("C:\\VUZ"), 0},
      {"drive A, no drive C", 0, false, true, "Could not create A:\\VUZ\r\n" + FileUsage, 1},
      {"drive D", 3, true, true, "Could not create D:\\VUZ\r\n" + FileUsage, 1},
      {"directory unreadable", 2, true, false,
       "Error reading current drive.  VUZ-TSR installation canceled.\r\n", 1},
  };
  for (const DefaultNameCase& c : cases) {
    SCOPED_TRACE(c.What);
    Testbed fresh;
    fresh.HookInterrupt(0x21, [&](Registers& r) {
      if (r.AH == 0x19) {
        r.AL = c.Drive;
        return HookAction::Return;
      }
      if (r.AH == 0x36 && r.DL == 3 && !c.DriveCAnswers) {
        r.AX = 0xFFFF;
        return HookAction::Return;
      }
      if (r.AH == 0x47 && r.DL == 0 && !c.DirectoryReadable) {
        r.AX = 0x000F;  // invalid drive
        r.Flags |= FlagCarry;
        return HookAction::Return;
      }
      return HookAction::Chain;
    });
    const RunResult run = fresh.Run(VUZ_TSR_COM, "");
    EXPECT_EQ(fresh.ScreenText(), Banner + c.Output);
    if (c.ExitCode == 0) {
      ASSERT_EQ(run.End, Ending::Resident) << run.FaultText;
      fresh.Idle(3);
      EXPECT_EQ(fresh.ReadFile("VUZ").value_or("<none>"), Heading(false));
    } else {
      ASSERT_EQ(run.End, Ending::Exited) << run.FaultText;
      EXPECT_EQ(run.ExitCode, c.ExitCode);
    }
  }
}

// A second copy is refused before it looks at the log file: its file is
// neither asked about nor made, and the resident copy goes on as before.
TEST_F(Installer, SecondCopyIsRefusedBeforeTheLogFileIsTouched) {
  Install("first.log");
  machine.Idle(3);
  machine.WriteFile("OLD.LOG", "old\r\n", AttrReadOnly | AttrArchive);
  const std::vector<uint32_t> vectors = AllVectors(machine);
  const uint16_t free = LargestFreeBlock(machine);
  for (const char* arguments : {"second.log", "old.log", "", "/L"}) {
    SCOPED_TRACE(arguments);
    machine.ClearScreen();
    const RunResult run = Start(arguments);
    ASSERT_EQ(run.End, Ending::Exited) << run.FaultText;
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(machine.ScreenText(), Banner + "VUZ-TSR is already installed in memory, and can't be installed twice.\r\n");
    EXPECT_EQ(AllVectors(machine), vectors);
    EXPECT_EQ(LargestFreeBlock(machine), free);
  }
  EXPECT_EQ(FilesOfC(), (std::set<std::string>{"FIRST.LOG", "OLD.LOG"}));
  EXPECT_EQ(File("OLD.LOG"), "old\r\n");
  EXPECT_EQ(machine.FileAttributes("OLD.LOG"), AttrReadOnly | AttrArchive);
  // The resident copy still logs.
  OpenFile("FIRST.LOG");
  machine.Idle(3);
  EXPECT_NE(File("FIRST.LOG").find("FIRST.LOG -> Handle"), std::string::npos);
  ExpectNoViolations();
}

TEST_F(Installer, UnloadSwitchRemovesTheResidentCopyAndGivesEverythingBack) {
  const std::vector<uint32_t> vectors = AllVectors(machine);
  const uint16_t free = LargestFreeBlock(machine);
  Install("log.txt");
  EXPECT_LT(LargestFreeBlock(machine), free);
  machine.ClearScreen();
  const RunResult run = Start("/u other.log /X ?");  // nothing after it counts
  ASSERT_EQ(run.End, Ending::Exited) << run.FaultText;
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(machine.ScreenText(), Banner + Unloaded);
  EXPECT_EQ(AllVectors(machine), vectors);
  EXPECT_EQ(LargestFreeBlock(machine), free);
  EXPECT_FALSE(ChainAnswered());
  EXPECT_FALSE(machine.ReadFile("OTHER.LOG").has_value());

  // Gone: the next /U finds nothing, and a new copy installs.
  machine.ClearScreen();
  const RunResult again = Start("-U");
  EXPECT_EQ(again.ExitCode, 1);
  EXPECT_EQ(machine.ScreenText(), Banner + "Program is not resident. Cannot unload.\r\n");
  Type("a");
  Install("log.txt");
  ExpectNoViolations();
}

// Failures after the hooks are in place: each ends with its message, exit
// code 1, and every vector and all memory as before.
TEST_F(Installer, FailuresAfterHookingPutEveryVectorBack) {
  {
    SCOPED_TRACE("DOS refuses to keep the program");
    Testbed fresh;
    fresh.HookInterrupt(0x21, [](Registers& r) {
      if (r.AH != 0x31) return HookAction::Chain;
      r.AX = 0x0008;
      r.Flags |= FlagCarry;
      return HookAction::Return;
    });
    const std::vector<uint32_t> vectors = AllVectors(fresh);
    const uint16_t free = LargestFreeBlock(fresh);
    const RunResult run = fresh.Run(VUZ_TSR_COM, "log.txt");
    ASSERT_EQ(run.End, Ending::Exited) << run.FaultText << fresh.ScreenText();
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(fresh.ScreenText(), Banner + Installed("C:\\LOG.TXT") + "Error - unable to go resident\r\n");
    EXPECT_EQ(AllVectors(fresh), vectors);
    EXPECT_EQ(LargestFreeBlock(fresh), free);
    EXPECT_EQ(AskModuleChain(fresh).AX, 0xF0F0);
    EXPECT_TRUE(fresh.Unsupported().empty()) << fresh.Unsupported().front();
  }
  {
    // Every popup taken while the installer waits at its question: the
    // flush popup cannot be defined.
    SCOPED_TRACE("no popup left");
    machine.WriteFile("LOG.TXT", "");
    const std::vector<uint32_t> vectors = AllVectors(machine);
    ASSERT_EQ(Start("log.txt", 2000000).End, Ending::LimitReached);
    const Program& program = machine.LastProgram();
    for (uint16_t n = 0; n != MAX_POPUPS; ++n)
      machine.WriteDword(FarAdvance(*program.Symbol("PopupTable"), static_cast<uint16_t>(n * POPUP_SIZE + POPUP_ROUTINE)), 0x0100);
    Type("e");
    const RunResult run = machine.Continue();
    ASSERT_EQ(run.End, Ending::Exited) << run.FaultText << machine.ScreenText();
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(machine.ScreenText(), Banner + ExistsQuestion("C:\\LOG.TXT") + "E\r\n\r\nError - Unable to install\r\n");
    EXPECT_EQ(AllVectors(machine), vectors);
  }
}

}  // namespace
}  // namespace testbed
