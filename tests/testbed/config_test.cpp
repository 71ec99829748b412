// VUZ.COM against a resident VUZ-TSR.COM: every setting it shows and
// changes, as the resident copy's memory and its log show them; its messages
// and exit codes. And the command entry's commands that VUZ.COM added to
// those it uses: 30 to 34.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <vector>

#include "capture/function_options.h"
#include "expected_texts.h"
#include "resident_helpers.h"
#include "capture/commands.h"
#include "resident_logger.h"
#include "testbed/testbed.h"

namespace testbed {
namespace {

// The exit codes that Run returns. Done also covers a run that only shows the settings or the
// help; BadArgument takes precedence over NotResident, since faulty arguments give 2 even when no
// copy is resident.
constexpr uint8_t Done = 0;
constexpr uint8_t NotResident = 1;
constexpr uint8_t BadArgument = 2;

// The sets of FunctionOptions.
constexpr uint16_t Loggable = __builtin_offsetof(FunctionOptionsRecord, Loggable);
constexpr uint16_t DefaultSelected = __builtin_offsetof(FunctionOptionsRecord, DefaultSelected);
constexpr uint16_t Selected = __builtin_offsetof(FunctionOptionsRecord, Selected);

using expected::Lines;
using expected::NothingChanged;

// The function numbers that the range lines of the settings screen list.
std::set<unsigned> ListedFunctions(const std::string& screen) {
  // The range lines must be the last thing on the screen: everything after the heading row is read
  // as hex ranges, and std::stoul throws on a word that does not begin with a hex digit.
  std::set<unsigned> functions;
  bool inList = false;
  for (const std::string& line : Lines(screen)) {
    if (line.starts_with("  Functions")) {
      inList = true;
      // The heading row carries the count, such as "171 selected", which must not be read as a
      // range.
      continue;
    }
    if (!inList) continue;
    std::istringstream ranges(line);
    for (std::string range; ranges >> range;) {
      // A range has two hex digits at each end: "03-04" gives 3 from position 0 and 4 from
      // position 3. A single function such as "3D" is two characters long, so it is its own last
      // number.
      const unsigned first = std::stoul(range.substr(0, 2), nullptr, 16);
      const unsigned last = range.size() > 2 ? std::stoul(range.substr(3, 2), nullptr, 16) : first;
      for (unsigned n = first; n <= last; ++n) functions.insert(n);
    }
  }
  return functions;
}

// Install is called by each test instead of by SetUp, so that a test can also run VUZ.COM with no
// copy resident. The helpers that read settings go straight to the resident copy's memory by
// symbol, independent of what VUZ.COM prints.
class Vuz : public ResidentProgramTest {
 protected:
  void Install(const std::string& arguments = "C:\\T.LOG") {
    MakeResident(VUZ_TSR_COM, arguments);
    // Every helper below looks its data up by these symbols. A failed ASSERT leaves only Install,
    // not the test that called it.
    ASSERT_TRUE(tsr.Symbol("ResidentSettings") && tsr.Symbol("FunctionOptions") && tsr.Symbol("LogFileName"));
  }

  // `screen` holds the output of the latest run alone, so a test must look at it before it calls
  // Run again.
  uint8_t Run(const std::string& arguments) { return RunVuz(machine, arguments, screen); }
  // VUZ.COM refuses the arguments, names the one at fault in `message` and
  // changes nothing.
  void ExpectRefused(const std::string& arguments, const std::string& message) {
    // Checks the exit code and the complete output, so no settings screen may follow a refusal.
    // That the resident memory is unchanged is left to the calling test, which compares the fields
    // it cares about.
    EXPECT_EQ(Run(arguments), BadArgument) << arguments;
    EXPECT_EQ(screen, message + NothingChanged);
  }

  uint8_t Setting(uint16_t offset) const { return Byte("ResidentSettings", offset); }
  uint16_t SettingWord(uint16_t offset) const { return Word("ResidentSettings", offset); }
  // The whole record as raw bytes, so that comparing two copies catches a change in any field, not
  // only in those a test names.
  std::string Settings() const { return machine.ReadBlock(At("ResidentSettings"), sizeof(ResidentSettingsRecord)); }
  // `set` is the offset of one of the sets in FunctionOptionsRecord: Loggable, DefaultSelected or
  // Selected.
  bool Is(unsigned function, uint16_t set) const { return InOptionSet(set, function); }
  std::set<unsigned> Functions(uint16_t field) const {
    std::set<unsigned> functions;
    // The counter is wider than a byte because the loop includes FFh; a uint8_t would wrap to 0
    // and never end.
    for (unsigned n = 0; n <= 0xFF; ++n)
      if (Is(n, field)) functions.insert(n);
    return functions;
  }
  // The length is the byte at the symbol itself and the characters start two bytes after it, not
  // one.
  std::string LogFileName() const { return machine.ReadBlock(At("LogFileName", 2), Byte("LogFileName")); }
  // A missing file reads as "(no file)", which keeps it distinct from a log that exists but is
  // empty.
  std::string Log(const std::string& file = "C:\\T.LOG") const { return machine.ReadFile(file).value_or("(no file)"); }

  // A DOS call of the foreground program, with a NUL-terminated text at DS:DX.
  RegisterFrame Dos(uint16_t ax, const std::string& text = "", uint16_t bx = 0, uint16_t cx = 0) {
    return CallDos(machine, WithName(machine, ax, text, bx, cx));
  }
  // Opens a file that is not there, creates one, writes 5 bytes, reads them back.
  void FileCalls() {
    // Fails on purpose, for the tests of FAILED. The calls after it all work on the handle that
    // the create returns in AX.
    Dos(0x3D00, "C:\\MISSING.DAT");
    const uint16_t handle = Dos(0x3C00, "C:\\DATA.DAT").AX;
    Dos(0x4000, "hello", handle, 5);
    Dos(0x4200, "", handle, 0);
    Dos(0x3F00, "", handle, 5);
    // Closing gives the handle back, so a second FileCalls gets the same number;
    // ChangesShowInTheLinesLoggedAfterThem expects handle 5 both times.
    Dos(0x3E00, "", handle);
  }

  std::string screen;
};

// Arguments VUZ.COM refuses, and the message that names the one at fault.
struct Refusal {
  const char* Arguments;
  // Without the ending that all refusals share, NothingChanged, which ExpectRefused appends.
  const char* Message;
};

TEST_F(Vuz, AloneShowsEverySettingOnOneScreenAndChangesNothing) {
  Install();
  const std::string before = Settings();
  EXPECT_EQ(Run(""), Done);
  EXPECT_EQ(screen, expected::SettingsOfANewCopy(expected::ResidentPart("conventional memory", tsr.Psp)));
  EXPECT_EQ(Settings(), before);
  // Ties the printed list to the resident memory, so the screen is checked against the selection
  // itself as well as against the expected text.
  EXPECT_EQ(ListedFunctions(screen), Functions(Selected));
  ExpectNoViolations();
}

// A selection with as many ranges as there can be still fits 25 lines of
// fewer than 80 columns, and lists exactly the selected functions.
TEST_F(Vuz, ScreenOfTheMostScatteredSelectionFitsAndListsEveryFunction) {
  Install();
  const FarPtr entry = EntryOfModule(machine, tsr);
  // Command 14 selects and 15 deselects. Two of every three numbers are selected: 00-01, 03-04 and
  // so on, with FF alone at the end, which makes 85 pairs and one single, 171 functions in 86
  // ranges. The command entry is used directly because VUZ.COM refuses functions that the logger
  // cannot log, such as 31h.
  for (unsigned n = 0; n <= 0xFF; ++n) SendCommand(machine, entry, n % 3 != 2 ? 14 : 15, static_cast<uint8_t>(n));
  EXPECT_EQ(Run(""), Done);
  const std::vector<std::string> lines = Lines(screen);
  EXPECT_LE(lines.size(), 25u);
  // A line of 80 characters would already carry the cursor to the next row and so take up one row
  // more than it counts for here.
  for (const std::string& line : lines) EXPECT_LT(line.size(), 80u) << line;
  EXPECT_NE(screen.find("  Functions          171 selected, in hex:\r\n    00-01 03-04 06-07 "), std::string::npos) << screen;
  EXPECT_EQ(ListedFunctions(screen), Functions(Selected));
}

TEST_F(Vuz, KeywordsInEitherCaseAndAsSwitchesChangeSeveralSettingsAtOnce) {
  struct Case {
    const char* Argument;
    uint16_t Setting;
    uint8_t Value;
  };
  // Each value is the opposite of what a new copy starts with, so every case proves a change. The
  // spellings mix upper and lower case with the prefixes "/" and "-".
  const Case cases[] = {{"time on", VUZ_SETTING(ShowTime), 1},
                        {"DATE ON", VUZ_SETTING(ShowDate), 1},
                        {"/IntNum OFF", VUZ_SETTING(ShowInterruptNumber), 0},
                        {"-FNNUM off", VUZ_SETTING(ShowFunctionNumber), 0},
                        {"SOUND OFF", VUZ_SETTING(SoundOn), 0},
                        {"READWRITE ON", VUZ_SETTING(ReadWriteLogging), 1},
                        {"/FAILED ON", VUZ_SETTING(FailedCallLogging), 1},
                        {"INT11 OFF", VUZ_SETTING(Int11Logging), 0},
                        {"int12 OFF", VUZ_SETTING(Int12Logging), 0},
                        {"-INT25 OFF", VUZ_SETTING(Int25Logging), 0},
                        {"INT26 OFF", VUZ_SETTING(Int26Logging), 0}};
  Install();
  std::string all;
  for (const Case& c : cases) all += std::string(c.Argument) + " ";
  all += "REPEAT 5";
  // The command tail in the PSP has 128 bytes: a count, the text and a carriage return. That
  // leaves 126 characters, and a longer line could not reach the program whole.
  ASSERT_LE(all.size(), 126u);
  EXPECT_EQ(Run(all), Done) << screen;
  for (const Case& c : cases) EXPECT_EQ(Setting(c.Setting), c.Value) << c.Argument;
  EXPECT_EQ(SettingWord(VUZ_SETTING(RepeatLimit)), 5);
  // LoggingOn has no keyword in the list, so it must keep its start value.
  EXPECT_EQ(Setting(VUZ_SETTING(LoggingOn)), 1);
  // The screen that follows shows them as they are now.
  EXPECT_NE(screen.find("  Columns            TIME ON  DATE ON  INTNUM OFF  FNNUM OFF\r\n"), std::string::npos) << screen;
  EXPECT_NE(screen.find("  Repeat limit       REPEAT 5  "), std::string::npos);
  EXPECT_NE(screen.find("  Monitors           INT11 OFF  INT12 OFF  INT25 OFF  INT26 OFF\r\n"), std::string::npos);
  EXPECT_NE(screen.find("  Sound              SOUND OFF\r\n"), std::string::npos);
  EXPECT_NE(screen.find("  Handle read/write  READWRITE ON\r\n"), std::string::npos);
  EXPECT_NE(screen.find("  Failed calls       FAILED ON\r\n"), std::string::npos);

  // And back, each in a run of its own.
  for (const Case& c : cases) {
    std::string argument = c.Argument;
    // Replaces the last word and keeps the spelling before it: "-INT25 OFF" becomes "-INT25 ON".
    // This also shows that each setting can be switched both ways.
    argument = argument.substr(0, argument.rfind(' ')) + (c.Value ? " OFF" : " ON");
    EXPECT_EQ(Run(argument), Done) << argument;
    EXPECT_EQ(Setting(c.Setting), !c.Value) << argument;
  }
  // Both ends of the 16-bit range are accepted; 65536 is among the refusals further down. A limit
  // of 0 turns off the folding of repeated lines.
  EXPECT_EQ(Run("REPEAT 65535"), Done);
  EXPECT_EQ(SettingWord(VUZ_SETTING(RepeatLimit)), 65535);
  EXPECT_EQ(Run("repeat 0"), Done);
  EXPECT_EQ(SettingWord(VUZ_SETTING(RepeatLimit)), 0);
}

TEST_F(Vuz, SelectsOnlyFunctionsTheLoggerCanLog) {
  Install();
  const std::set<unsigned> loggable = Functions(Loggable);
  const std::set<unsigned> defaults = Functions(DefaultSelected);
  // Pins the size of the set that the checks below compare with, so that an empty or misread table
  // cannot make them pass. It has to follow when the logger's loggable functions change.
  ASSERT_EQ(loggable.size(), 162u);

  // The numbers are hex in either case. 18h starts deselected and 3Dh selected, so both arguments
  // have a visible effect.
  EXPECT_EQ(Run("+18 -3d"), Done);
  EXPECT_TRUE(Is(0x18, Selected));
  EXPECT_FALSE(Is(0x3D, Selected));
  EXPECT_EQ(ListedFunctions(screen), Functions(Selected));

  EXPECT_EQ(Run("-ALL"), Done);
  EXPECT_TRUE(Functions(Selected).empty());
  EXPECT_NE(screen.find("  Functions          0 selected\r\n"), std::string::npos) << screen;
  EXPECT_EQ(Run("+all"), Done);
  EXPECT_EQ(Functions(Selected), loggable);
  // Arguments take effect from left to right: with -ALL last the selection would be empty. A range
  // silently skips 31h, while naming 31h on its own is refused.
  EXPECT_EQ(Run("-ALL +60-64 +30-32"), Done);  // a range takes its loggable functions: not 31h
  EXPECT_EQ(Functions(Selected), (std::set<unsigned>{0x30, 0x32, 0x60, 0x61, 0x62, 0x63, 0x64}));
  EXPECT_EQ(Run("DEFAULT"), Done);
  EXPECT_EQ(Functions(Selected), defaults);

  // Refused, and with them every other change of the same command line.
  const Refusal refusals[] = {
      {"+31", "+31: VUZ-TSR cannot log this function\r\n"},
      {"TIME ON +4C", "+4C: VUZ-TSR cannot log this function\r\n"},
      {"-3D +6D-B5", "+6D-B5: VUZ-TSR cannot log any of these functions\r\n"},
      {"+0", "+00: VUZ-TSR cannot log this function\r\n"},
  };
  // The defaults are in force here, so any partial change would show. "TIME ON +4C" has a valid
  // setting before the bad one, and ShowTime still stays 0: the whole line is checked before
  // anything is sent to the resident copy. A range is refused only when none of its functions can
  // be logged.
  for (const Refusal& c : refusals) {
    ExpectRefused(c.Arguments, c.Message);
    EXPECT_EQ(Functions(Selected), defaults) << c.Arguments;
    EXPECT_EQ(Setting(VUZ_SETTING(ShowTime)), 0);
  }
}

TEST_F(Vuz, LogFileNameIsCompletedUpperCasedAndCheckedWithoutEmptyingAFile) {
  Install();
  Dos(0x3900, "C:\\LOGS");
  // The file has contents beforehand, so an open that truncates it would lose "old lines".
  machine.WriteFile("C:\\LOGS\\OLD.LOG", "old lines\r\n");

  // An existing file is opened, not emptied; the log goes on in it.
  EXPECT_EQ(Run("FILE c:\\logs\\old.log"), Done) << screen;
  EXPECT_EQ(LogFileName(), "C:\\LOGS\\OLD.LOG");
  EXPECT_TRUE(Log("C:\\LOGS\\OLD.LOG").starts_with("old lines\r\n"));
  EXPECT_NE(screen.find("  Log file           FILE C:\\LOGS\\OLD.LOG\r\n"), std::string::npos) << screen;
  // A successful create is logged by default, which gives the log a line to carry on with. The
  // idle time lets the timer ticks flush that line to the file.
  Dos(0x3C00, "C:\\NEXT.DAT");
  machine.Idle(3);
  const std::string appended = Log("C:\\LOGS\\OLD.LOG");
  EXPECT_TRUE(appended.starts_with("old lines\r\n")) << appended;
  EXPECT_NE(appended.find("Create File         [      ] C:\\NEXT.DAT -> Handle"), std::string::npos) << appended;

  // A name without drive or directory gets the current ones: it stays the
  // same file when the directory changes. A new file is created empty.
  Dos(0x3B00, "\\LOGS");
  // With \LOGS current, "new.log" is stored as C:\LOGS\NEW.LOG. "C:sub.log" names a drive but no
  // directory, so it too gets that drive's current directory.
  EXPECT_EQ(Run("FILE new.log"), Done) << screen;
  EXPECT_EQ(LogFileName(), "C:\\LOGS\\NEW.LOG");
  EXPECT_TRUE(machine.ReadFile("C:\\LOGS\\NEW.LOG").has_value());
  EXPECT_EQ(Run("FILE C:sub.log"), Done) << screen;
  EXPECT_EQ(LogFileName(), "C:\\LOGS\\SUB.LOG");
  Dos(0x3B00, "\\");

  // A name too long for its row has a line of its own, whole.
  std::string deep = "C:";
  // DOS creates only the last directory of a path, so `deep` grows by one level per call and each
  // parent exists before its child. The length becomes 2 for the drive, 6 times 9 for the
  // directories and 13 for the file name, 69 in all.
  for (const char* directory : {"AAAAAAAA", "BBBBBBBB", "CCCCCCCC", "DDDDDDDD", "EEEEEEEE", "FFFFFFFF"})
    Dos(0x3900, deep += std::string("\\") + directory);
  deep += "\\LONGNAME.LOG";
  ASSERT_EQ(deep.size(), 69u);
  EXPECT_EQ(Run("FILE " + deep), Done) << screen;
  EXPECT_EQ(LogFileName(), deep);
  // The row's label and "FILE " take 26 columns, so the 69 characters of the name would reach
  // column 95 on the same row.
  EXPECT_NE(screen.find("  Log file           FILE\r\n" + deep + "\r\n  Columns"), std::string::npos) << screen;
  // Back to a short name that differs from all the refused ones; the loop below expects exactly
  // this name after each refusal.
  EXPECT_EQ(Run("FILE C:\\LOGS\\SUB.LOG"), Done) << screen;

  machine.WriteFile("C:\\LOCKED.LOG", "kept", AttrReadOnly);
  const Refusal refusals[] = {
      {"FILE C:\\NODIR\\A.LOG", "FILE C:\\NODIR\\A.LOG: the file cannot be created\r\n"},
      {"FILE C:\\LOGS", "FILE C:\\LOGS: that is a directory\r\n"},
      {"FILE c:\\locked.log", "FILE C:\\LOCKED.LOG: the file is read-only\r\n"},
      {"FILE *.LOG", "FILE *.LOG: a log file name has no wildcards\r\n"},
      {"FILE C:", "FILE C:: give a file name after the drive\r\n"},
      {"FILE Q:A.LOG", "FILE Q:A.LOG: there is no such drive\r\n"},
      {"FILE Q:\\A.LOG", "FILE Q:\\A.LOG: the file cannot be created\r\n"},
      {"FILE 1:\\A.LOG", "FILE 1:\\A.LOG: there is no such drive\r\n"},
      {"FILE C:\\FRESH.LOG +31", "+31: VUZ-TSR cannot log this function\r\n"},  // nor is the file made
      {"TIME ON FILE C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGGGG\\HHHHHHHH\\I.LOG",
       "FILE C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGGGG\\HHHHHHHH\\I.LOG: "
       "the name is longer than 79 characters\r\n"},
  };
  // The longest name is one character over the limit: 2 for the drive, 8 times 9 for the
  // directories and 6 for the file make 80. The TIME ON in front of it must not take effect
  // either.
  for (const Refusal& c : refusals) {
    ExpectRefused(c.Arguments, c.Message);
    EXPECT_EQ(LogFileName(), "C:\\LOGS\\SUB.LOG");
    EXPECT_EQ(Setting(VUZ_SETTING(ShowTime)), 0);
  }
  // The refusals must leave the disk alone as well: the read-only file keeps its text, and no file
  // appears, not even C:\FRESH.LOG, whose name is fine but shares the command line with a bad
  // argument.
  EXPECT_EQ(Log("C:\\LOCKED.LOG"), "kept");
  EXPECT_FALSE(machine.ReadFile("C:\\NODIR\\A.LOG").has_value());
  EXPECT_FALSE(machine.ReadFile("C:\\FRESH.LOG").has_value());
}

TEST_F(Vuz, ChangesShowInTheLinesLoggedAfterThem) {
  Install();
  FileCalls();
  machine.Idle(3);
  const std::string before = Log();
  EXPECT_NE(before.find(" $21 $3C Create File         [      ] C:\\DATA.DAT -> Handle 5\r\n"), std::string::npos) << before;
  // By default failed calls and handle reads and writes stay out of the log, so of these calls the
  // create is there but not the failed open, the write or the read.
  EXPECT_EQ(before.find("MISSING"), std::string::npos);
  EXPECT_EQ(before.find(" $40 "), std::string::npos);
  EXPECT_EQ(before.find(" $3F "), std::string::npos);

  EXPECT_EQ(Run("TIME ON FAILED ON READWRITE ON"), Done);
  FileCalls();
  machine.Idle(3);
  // The log only grows in this test, so cutting off the earlier length leaves just what was logged
  // after the change.
  const std::string after = Log().substr(before.size());
  const auto timed = [&](const std::string& start) {
    for (const std::string& line : Lines(after)) {
      if (!line.starts_with(start)) continue;
      // Must come before the substr and the indexing below, which need a line of full length;
      // substr throws when its start lies past the end.
      if (line.size() != 79) return false;  // a clock column fills the line
      const std::string time = line.substr(68);  // hh:mm:ss.hh
      return line[67] == ' ' && time[2] == ':' && time[5] == ':' && time[8] == '.';
    }
    return false;
  };
  EXPECT_TRUE(timed(" $21 $3D Open (Re*d-only)    C:\\MISSING.DAT -> Error 2")) << after;
  EXPECT_TRUE(timed(" $21 $3C Create File         [      ] C:\\DATA.DAT -> Handle 5")) << after;
  EXPECT_TRUE(timed(" $21 $40 Write File          Handle 5, 5 bytes")) << after;
  EXPECT_TRUE(timed(" $21 $3F Read File           Handle 5, 5 bytes")) << after;

  // FAILED stays on, so the open that fails is still logged. The line break in the expected text
  // shows that no number column is left before the operation, and its end shows that no time
  // follows.
  EXPECT_EQ(Run("INTNUM OFF FNNUM OFF TIME OFF READWRITE OFF"), Done);
  Dos(0x3D00, "C:\\MISSING.DAT");
  machine.Idle(3);
  EXPECT_TRUE(Log().ends_with("\r\n Open (Re*d-only)    C:\\MISSING.DAT -> Error 2\r\n")) << Log();
}

TEST_F(Vuz, ClearEmptiesTheLogFileWithoutASound) {
  Install();
  FileCalls();
  machine.Idle(3);
  // Makes sure there is something to clear, otherwise its absence afterwards would prove nothing.
  ASSERT_NE(Log().find("DATA.DAT"), std::string::npos);
  const size_t soundEvents = machine.SpeakerEvents().size();
  EXPECT_EQ(Run("clear"), Done);
  // Clearing leaves the file empty; the new heading arrives with a later flush, which needs timer
  // ticks.
  machine.Idle(3);
  EXPECT_TRUE(Log().starts_with("\xDA\xC4\xC4\xC4\xC2")) << Log();  // a fresh heading
  EXPECT_EQ(Log().find("DATA.DAT"), std::string::npos) << Log();
  EXPECT_EQ(machine.SpeakerEvents().size(), soundEvents);
  // The silence must not come from a sound setting that was switched off and left so.
  EXPECT_EQ(Setting(VUZ_SETTING(SoundOn)), 1);
}

// A program resident above the copy that hooked INT 21h on top of it and
// then put the vector back: UNLOAD removes the copy from below it. (The
// refusal while it is on top, by every way of unloading: unload_test.cpp.)
TEST_F(Vuz, UnloadRemovesTheCopyBelowAResidentProgramThatSteppedAside) {
  // Taken before the copy hooks INT 21h, as the value that unloading has to restore.
  const FarPtr dosBefore = machine.Vector(0x21);
  Install();
  ASSERT_EQ(machine.Run(GUEST_TSR_COM).End, Ending::Resident);  // hooks INT 21h on top
  // The symbol gives the address of the guest's variable, not the vector: the far pointer stored
  // there is what the guest found in INT 21h when it hooked it, the resident copy's own handler.
  const FarPtr guestSaved = *machine.LastProgram().Symbol("PreviousDosVector");
  machine.SetVector(0x21, machine.Cpu().ReadFarPtr(guestSaved.Segment, guestSaved.Offset));  // the guest steps aside
  EXPECT_EQ(Run("/unload"), Done);
  EXPECT_EQ(screen, expected::Unloaded);
  EXPECT_TRUE(SameFarPtr(machine.Vector(0x21), dosBefore));
  EXPECT_EQ(Run(""), NotResident);
  EXPECT_EQ(screen, expected::NotResident);
}

// The caller and program columns and the filter, in the row that shows who
// made the calls; the filter's name upper-cased, "*" lifting it.
TEST_F(Vuz, CallerProgramAndOnlyAreSetAndShown) {
  Install();
  // Stored like the log file name: the length at the symbol, the characters two bytes after it.
  auto filter = [this] { return machine.ReadBlock(At("OnlyFilter", 2), Byte("OnlyFilter")); };
  EXPECT_EQ(Run("caller on /PROGRAM ON only game+"), Done) << screen;
  EXPECT_EQ(Setting(VUZ_SETTING(ShowCaller)), 1);
  EXPECT_EQ(Setting(VUZ_SETTING(ShowProgram)), 1);
  EXPECT_EQ(filter(), "GAME+");
  EXPECT_NE(screen.find("  Who made the call  CALLER ON  PROGRAM ON  ONLY GAME+\r\n"), std::string::npos) << screen;
  // A program can also be given as "$" and four hex digits, the form the program column shows when
  // DOS gives no name. CALLER OFF after it shows that ONLY takes a single word.
  EXPECT_EQ(Run("ONLY $0AF0 CALLER OFF"), Done);
  EXPECT_EQ(filter(), "$0AF0");
  EXPECT_EQ(Setting(VUZ_SETTING(ShowCaller)), 0);
  // "*" is stored as an empty text, which means no filter, and is shown as "*" again.
  EXPECT_EQ(Run("only * program off"), Done);
  EXPECT_EQ(filter(), "");
  EXPECT_NE(screen.find("  Who made the call  CALLER OFF  PROGRAM OFF  ONLY *\r\n"), std::string::npos) << screen;
}

TEST_F(Vuz, WithoutAResidentCopyItSaysSoAndBadArgumentsAreNamed) {
  EXPECT_EQ(Run(""), NotResident);
  EXPECT_EQ(screen, expected::NotResident);
  // A correct setting with nothing to apply it to gives the same exit code as a plain run.
  EXPECT_EQ(Run("TIME ON"), NotResident);

  // A faulty word after "+" gets the message about function numbers, since "+" introduces nothing
  // else. After "-" it counts as an unknown setting, because "-" can also introduce a keyword, as
  // in -FNNUM. "+40-3D" fails because the range runs backwards, and "+100" because it goes past
  // FF.
  const Refusal bad[] = {
      {"TIEM ON", "TIEM: not a setting of VUZ\r\n"},
      {"TIME ON DATE", "DATE: give ON or OFF after it\r\n"},
      {"sound maybe", "sound maybe: give ON or OFF after it\r\n"},
      {"REPEAT", "REPEAT: give the number of alike lines, 0 to 65535, after it\r\n"},
      {"REPEAT 65536", "REPEAT 65536: give the number of alike lines, 0 to 65535, after it\r\n"},
      {"REPEAT -1", "REPEAT -1: give the number of alike lines, 0 to 65535, after it\r\n"},
      {"+3G", "+3G: give a DOS function number in hex, 00 to FF, or a range such as 01-0C\r\n"},
      {"+40-3D", "+40-3D: give a DOS function number in hex, 00 to FF, or a range such as 01-0C\r\n"},
      {"+100", "+100: give a DOS function number in hex, 00 to FF, or a range such as 01-0C\r\n"},
      {"-3G", "-3G: not a setting of VUZ\r\n"},
      {"-", "-: not a setting of VUZ\r\n"},
      {"/L", "/L: not a setting of VUZ\r\n"},
      {"FILE", "FILE: give the log file's name after it\r\n"},
      {"FILE A.LOG FILE B.LOG", "FILE B.LOG: give one log file only\r\n"},
      {"ONLY", "ONLY: give a program's name (up to 8 characters), + after it for the programs it starts too, or *\r\n"},
      {"ONLY NINECHARS", "ONLY NINECHARS: give a program's name (up to 8 characters), + after it for the programs it starts too, or *\r\n"},
      {"ONLY +", "ONLY +: give a program's name (up to 8 characters), + after it for the programs it starts too, or *\r\n"},
      {"ONLY GAME.COM", "ONLY GAME.COM: give a program's name (up to 8 characters), + after it for the programs it starts too, or *\r\n"},
      {"CALLER YES", "CALLER YES: give ON or OFF after it\r\n"},
  };
  // No copy is resident yet, so the arguments are judged before the lack of a copy is reported.
  for (const Refusal& c : bad) ExpectRefused(c.Arguments, c.Message);

  // With a copy resident: the same, and nothing changed.
  Install();
  const std::string before = Settings();
  for (const Refusal& c : bad) {
    // The valid TIME ON in front would change ShowTime if settings were applied as they are read.
    ExpectRefused(std::string("TIME ON ") + c.Arguments, c.Message);
    EXPECT_EQ(Settings(), before) << c.Arguments;
  }
  // "FILE A.LOG FILE B.LOG" begins with a usable name, which must not be created when the second
  // one is refused.
  EXPECT_FALSE(machine.ReadFile("C:\\A.LOG").has_value());
}

TEST_F(Vuz, QuestionMarkShowsTheSyntaxOfBothPrograms) {
  ASSERT_EQ(machine.Run(VUZ_TSR_COM, "?").End, Ending::Exited);
  const std::string loggerText = machine.ScreenText();
  // The banner ends at the first empty line; adding 4 steps over the two line breaks, so only the
  // usage text is left to compare.
  const std::string loggerUsage = loggerText.substr(loggerText.find("\r\n\r\n") + 4);  // after the banner
  // The help needs no resident copy, as none is installed here. In "TIME ON ?" the question mark
  // overrides the setting before it, so the exit code is Done and not NotResident.
  for (const char* question : {"?", "/?", "-?", "TIME ON ?"}) {
    EXPECT_EQ(Run(question), Done) << question;
    EXPECT_TRUE(screen.starts_with("VUZ [setting ...]   shows the settings of the resident VUZ-TSR, or changes them\r\n")) << screen;
    EXPECT_TRUE(screen.ends_with(loggerUsage)) << screen;
    EXPECT_NE(screen.find("3 unload or unwatch refused."), std::string::npos);
    EXPECT_LE(Lines(screen).size(), 24u);
  }
}

// The command entry as VUZ.COM calls it, through a spare vector: flags
// pushed, far call.
class Entry : public Vuz {
 protected:
  RegisterFrame Command(uint8_t ah, uint8_t al) {
    // Each register gets a value of its own, and carry is set, so that a register or flag the
    // entry fails to preserve shows up in the result.
    RegisterFrame regs = CommandRegs(ah, al, 0x1234);
    regs.CX = 0x5678;
    regs.DX = 0x9ABC;
    regs.SI = 0x1111;
    regs.DI = 0x2222;
    regs.BP = 0x3333;
    regs.DS = machine.Scratch().Segment;
    regs.ES = 0x4444;
    regs.Flags = CarryFlag;
    CallEntry(machine, EntryOfModule(machine, tsr), regs);
    return regs;
  }
};

TEST_F(Entry, CommandsThirtyToThirtyFourReadAndSetTheirSettingsOnly) {
  // /L starts the copy with logging off, so command 34 reads 0 at first and the hotkey has
  // something to switch on.
  Install("C:\\T.LOG /L");
  struct Case {
    uint8_t Read;
    uint8_t Set;  // 0: none; the L hotkey sets LoggingOn
    uint16_t Setting;
    uint8_t Value;  // as it reads after the set
  };
  const Case cases[] = {{30, 31, VUZ_SETTING(ReadWriteLogging), 5},
                        {32, 33, VUZ_SETTING(FailedCallLogging), 5},
                        {34, 0, VUZ_SETTING(LoggingOn), 1}};
  for (const Case& c : cases) {
    // AL goes in as 77h, so a 0 that comes back was put there by the command.
    EXPECT_EQ(Command(c.Read, 0x77).AL, 0) << int(c.Read);
    if (c.Set != 0) {
      std::string expected = Settings();
      // Only this one byte of the record may differ. The value 5 shows that the byte is stored as
      // sent, not reduced to 0 or 1.
      expected[c.Setting] = 5;
      const RegisterFrame set = Command(c.Set, 5);
      // The set command returns AX as sent: for command 31 that is 1F05h.
      EXPECT_EQ(set.AX, c.Set << 8 | 5);
      EXPECT_EQ(Settings(), expected) << int(c.Set);  // that byte, as sent
    } else {
      // No command sets LoggingOn, so the key combination does it, and the idle time lets the
      // resident copy act on it.
      TypeWithBothShifts(machine, ScanL);
      machine.Idle(3);
    }
    const RegisterFrame read = Command(c.Read, 0);
    EXPECT_EQ(read.AL, c.Value) << int(c.Read);
    EXPECT_EQ(read.AH, c.Read);
    EXPECT_EQ(read.BX, 0x1234);
    EXPECT_EQ(read.Flags & CarryFlag, CarryFlag);
  }
}

// 35 to 43 are CALLER, PROGRAM and ONLY (call_origin_test.cpp) and the
// watches (watch_test.cpp).
TEST_F(Entry, CommandZeroAndFortyFourToTwoFiftyFiveDoNothing) {
  Install();
  const FarPtr options = At("FunctionOptions");
  const std::string settings = Settings();
  const std::string table = machine.ReadBlock(options, sizeof(FunctionOptionsRecord));
  const std::string name = LogFileName();
  std::vector<unsigned> commands = {0};
  for (unsigned ah = 44; ah <= 255; ++ah) commands.push_back(ah);
  for (unsigned ah : commands) {
    // AL names function 3Dh, which is selected at the start, so a number wrongly taken for the
    // deselect command would show in the table compared below.
    const RegisterFrame regs = Command(static_cast<uint8_t>(ah), 0x3D);
    EXPECT_EQ(regs.AX, ah << 8 | 0x3D) << ah;
    EXPECT_EQ(regs.BX, 0x1234);
    EXPECT_EQ(regs.CX, 0x5678);
    EXPECT_EQ(regs.DX, 0x9ABC);
    EXPECT_EQ(regs.SI, 0x1111);
    EXPECT_EQ(regs.DI, 0x2222);
    EXPECT_EQ(regs.BP, 0x3333);
    EXPECT_EQ(regs.ES, 0x4444);
    EXPECT_EQ(regs.Flags & CarryFlag, CarryFlag);
  }
  // Compared once after all the commands: a change made by any of them would still be visible
  // unless a later one undid it.
  EXPECT_EQ(Settings(), settings);
  EXPECT_EQ(machine.ReadBlock(options, sizeof(FunctionOptionsRecord)), table);
  EXPECT_EQ(LogFileName(), name);
}

}  // namespace
}  // namespace testbed
