// The command entry of the resident VUZ-TSR.COM, reached through the module
// chain as the configuration program reaches it: every command, the
// registers it gives back, and what it does to the log.
#include <regex>

#include "capture/commands.h"
#include "capture/function_options.h"
#include "resident_logger.h"

namespace testbed {
namespace {

using CommandEntry = ResidentLogger;

// Registers a command does not name come back as sent, and the flags word
// the caller pushed comes back unchanged.
void ExpectAsSent(const RegisterFrame& sent, const RegisterFrame& got, bool alOut = false, bool bxOut = false) {
  EXPECT_EQ(got.AH, sent.AH);
  if (!alOut) {
    EXPECT_EQ(got.AL, sent.AL);
  }
  if (!bxOut) {
    EXPECT_EQ(got.BX, sent.BX);
  }
  ExpectSameCxToEs(got, sent);
  EXPECT_EQ(got.Flags & 0x0FFF, (sent.Flags & 0x00FF) | InterruptFlag | 0x0002);
}

// The resident records a command could touch, byte for byte.
std::string Records(const CommandEntry& t) {
  return t.machine.ReadBlock(t.At("ResidentSettings"), sizeof(ResidentSettingsRecord)) +
         t.machine.ReadBlock(t.At("FunctionOptions"), sizeof(FunctionOptionsRecord)) + t.machine.ReadBlock(t.At("LogFileName"), 80) +
         t.machine.ReadBlock(t.At("LogBuffer", BUFFER_NEXT_FREE), 2);
}

struct ReadCase {
  uint8_t Ah;
  uint8_t Al;       // sent
  uint16_t Result;  // AL, or BX for command 9
};

TEST_F(CommandEntry, ReadCommandsGiveTheStartValuesRightAfterInstallation) {
  Install();
  const ReadCase cases[] = {
      {1, 0x77, 0},    {5, 0x77, 0},    {9, 0x77, 3},    {13, 0x77, 0},   {20, 0x77, 1},   {22, 0x77, 1},
      {24, 0x77, 1},   {26, 11, 1},     {26, 12, 1},     {26, 25, 1},     {26, 26, 1},     {28, 0x77, 1},
      {30, 0x77, 0},   {32, 0x77, 0},
      // Loggable, Selected, DefaultSelected of a few functions.
      {16, 0x3D, 1},   {17, 0x3D, 1},   {18, 0x3D, 1},   {16, 0x18, 1},   {17, 0x18, 0},   {18, 0x18, 0},
      {16, 0x4C, 0},   {17, 0x4C, 0},   {18, 0x4C, 0},   {16, 0x6D, 0},   {17, 0x6D, 0},   {18, 0x6D, 0},
      {16, 0xB6, 1},   {17, 0xB6, 1},   {18, 0xB6, 1},   {16, 0xB7, 0},   {17, 0xB7, 0},   {18, 0xB7, 0},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "command " << int(c.Ah) << " AL=" << std::hex << int(c.Al));
    const RegisterFrame sent = Sent(c.Ah, c.Al);
    RegisterFrame got = sent;
    const RunResult run = Call(got);
    EXPECT_EQ(run.Regs.SP, ReturnSp());
    if (c.Ah == 9) {
      EXPECT_EQ(got.BX, c.Result);
      ExpectAsSent(sent, got, false, true);
    } else {
      EXPECT_EQ(got.AL, c.Result);
      ExpectAsSent(sent, got, true);
    }
  }
  EXPECT_EQ(Setting(VUZ_SETTING(LoggingOn)), 1);
  ExpectNoViolations();
}

struct PairCase {
  uint8_t Read;
  uint8_t Set;
  uint16_t Field;
};

TEST_F(CommandEntry, SetCommandsStoreTheByteTheyGetAndReadCommandsGiveItBack) {
  Install();
  const PairCase pairs[] = {
      {1, 2, VUZ_SETTING(ShowTime)},
      {5, 6, VUZ_SETTING(ShowDate)},
      {20, 21, VUZ_SETTING(ShowInterruptNumber)},
      {22, 23, VUZ_SETTING(ShowFunctionNumber)},
      {24, 25, VUZ_SETTING(ShowFunctionNumber)},
      {22, 25, VUZ_SETTING(ShowFunctionNumber)},  // 24/25 are 22/23 exactly
      {24, 23, VUZ_SETTING(ShowFunctionNumber)},
      {28, 29, VUZ_SETTING(SoundOn)},
      {30, 31, VUZ_SETTING(ReadWriteLogging)},
      {32, 33, VUZ_SETTING(FailedCallLogging)},
  };
  for (const PairCase& p : pairs) {
    SCOPED_TRACE(testing::Message() << "commands " << int(p.Read) << "/" << int(p.Set));
    const uint8_t start = Setting(p.Field);
    for (uint8_t value : {uint8_t{0x5A}, uint8_t{0}, uint8_t{1}, start}) {
      ExpectAsSent(Sent(p.Set, value), Command(p.Set, value));
      EXPECT_EQ(Setting(p.Field), value);
      const RegisterFrame read = Command(p.Read, 0xEE);
      EXPECT_EQ(read.AL, value);
    }
  }
  // The repeat limit, a word in BX.
  for (uint16_t value : {uint16_t{0xFFFF}, uint16_t{0}, uint16_t{3}}) {
    ExpectAsSent(Sent(10, 0x44, value), Command(10, 0x44, value));
    EXPECT_EQ(Word("ResidentSettings", VUZ_SETTING(RepeatLimit)), value);
    EXPECT_EQ(Command(9, 0, 0x1234).BX, value);
  }
  // No command sets LoggingOn (34 only reads it).
  EXPECT_EQ(Setting(VUZ_SETTING(LoggingOn)), 1);
  ExpectNoViolations();
}

TEST_F(CommandEntry, CommandsOutsideTheTableDoNothingAndLeaveTheRegistersAsSent) {
  Install();
  LoggedCall();  // a line in the buffer, which must stay there
  machine.SetTimerPeriod(0);  // and no flush takes it meanwhile
  const std::string before = Records(*this);
  std::vector<uint8_t> numbers = {0, 3, 4};
  for (int n = 44; n <= 255; ++n) numbers.push_back(static_cast<uint8_t>(n));  // past the table
  for (uint8_t ah : numbers) {
    SCOPED_TRACE(testing::Message() << "command " << int(ah));
    ExpectAsSent(Sent(ah, 5), Command(ah, 5));
  }
  EXPECT_EQ(Records(*this), before);
  ExpectNoViolations();
}

TEST_F(CommandEntry, LogFileNameIsReadAndSetAsACountedTextOfAtMost79Characters) {
  Install();
  const std::string heading = Log();
  RegisterFrame got = TextCommand(7, "");
  EXPECT_EQ(ScratchText(), LogName);
  EXPECT_EQ(machine.ReadByte(FarAdvance(machine.Scratch(), 1 + 10)), 0xEE);  // nothing written past it
  ExpectAsSent(TextSent(7), got);

  // A name in a folder that does not exist: accepted, cut to 79.
  const std::string hundred = "C:\\MISSING\\" + std::string(89, 'n');
  got = TextCommand(8, hundred);
  ExpectAsSent(TextSent(8), got);
  TextCommand(7, "");
  EXPECT_EQ(ScratchText(), hundred.substr(0, 79));
  EXPECT_EQ(machine.ReadByte(FarAdvance(machine.Scratch(), 80)), 0xEE);
  // The flush cannot create it: the line is lost, and counted.
  LoggedCall();
  machine.Idle(3);

  // Taken as given, not upper-cased; the next flush writes the pending
  // lines, those logged before the change too, into the new file.
  LoggedCall();
  TextCommand(8, "c:\\Other.Txt");
  TextCommand(7, "");
  EXPECT_EQ(ScratchText(), "c:\\Other.Txt");
  LoggedCall();
  machine.Idle(3);
  EXPECT_EQ(machine.ReadFile("C:\\OTHER.TXT"),
            Notice("< log file write failed - missed 1 line >") + VersionLine + VersionLine);
  EXPECT_EQ(machine.ReadFile(LogName), heading);
  ExpectNoViolations();
}

TEST_F(CommandEntry, Command19GivesTheGeneralNameOfAFunction) {
  Install();
  const std::pair<uint8_t, std::string> names[] = {
      {0x3D, "Open File"},           {0x30, "Get DOS Version"},     {0x00, "Program Terminate"},
      {0x1D, "Reservd DOS Fnc $1D"}, {0x7F, "Unknown DOS Fnc $7F"}, {0xFF, "Unknown DOS Fnc $FF"},
      {0x5A, "Create Temp File "},   {0xB6, "NW Ext File Attribs"},
  };
  for (const auto& [function, name] : names) {
    SCOPED_TRACE(testing::Message() << "function " << std::hex << int(function));
    const RegisterFrame got = TextCommand(19, "", function);
    EXPECT_EQ(ScratchText(), name);
    EXPECT_EQ(machine.ReadByte(FarAdvance(machine.Scratch(), static_cast<uint16_t>(1 + name.size()))), 0xEE);
    ExpectAsSent(TextSent(19, function), got);
  }
  ExpectNoViolations();
}

TEST_F(CommandEntry, SelectingAndDeselectingFunctionsDecidesWhatIsLogged) {
  Install();
  Mark();
  // 30h deselected: not logged; 18h (loggable, not selected at start)
  // selected: logged; 6Dh selected although not loggable: passed on unlogged.
  ExpectAsSent(Sent(15, 0x30), Command(15, 0x30));
  ExpectAsSent(Sent(14, 0x18), Command(14, 0x18));
  ExpectAsSent(Sent(14, 0x6D), Command(14, 0x6D));
  EXPECT_EQ(Command(17, 0x30).AL, 0);
  EXPECT_EQ(Command(17, 0x18).AL, 1);
  EXPECT_EQ(Command(17, 0x6D).AL, 1);
  EXPECT_EQ(Command(18, 0x18).AL, 0);  // the start-up selection stays as it was
  EXPECT_EQ(Command(18, 0x30).AL, 1);
  EXPECT_EQ(Command(16, 0x6D).AL, 0);
  LoggedCall();
  Dos(0x1800);
  EXPECT_EQ(Dos(0x6D00).AX, 0x6D00);  // DOS's answer: AL = 0
  const std::vector<std::string> lines = Added();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].substr(0, 29), " $21 $18 Reservd DOS Fnc $18 ");

  // 4Ch can be selected too; ending a program is still not logged.
  Command(14, 0x4C);
  EXPECT_EQ(Command(17, 0x4C).AL, 1);
  Command(14, 0x30);
  LoggedCall();
  EXPECT_EQ(Added(), expected::Lines(VersionLine));
  ExpectNoViolations();
}

TEST_F(CommandEntry, MonitorSwitchesAnswerOnlyToTheirFourSelectors) {
  Install();
  const std::pair<uint8_t, uint16_t> switches[] = {{11, VUZ_SETTING(Int11Logging)},
                                                   {12, VUZ_SETTING(Int12Logging)},
                                                   {25, VUZ_SETTING(Int25Logging)},
                                                   {26, VUZ_SETTING(Int26Logging)}};
  for (const auto& [selector, field] : switches) {
    SCOPED_TRACE(testing::Message() << "selector " << int(selector));
    ExpectAsSent(Sent(27, selector, 0xAA00), Command(27, selector, 0xAA00));  // BL = 0; BH is not looked at
    EXPECT_EQ(Setting(field), 0);
    EXPECT_EQ(Command(26, selector).AL, 0);
    Command(27, selector, 0x0007);
    EXPECT_EQ(Setting(field), 7);
    EXPECT_EQ(Command(26, selector).AL, 7);
    Command(27, selector, 0x0001);
  }
  // Any other selector: AL unchanged, nothing stored.
  const std::string before = Records(*this);
  for (uint8_t selector : {0x00, 0x0A, 0x0D, 0x11, 0x12, 0x18, 0x1B, 0x25, 0x26, 0xFF}) {
    SCOPED_TRACE(testing::Message() << "selector " << std::hex << int(selector));
    for (uint8_t ah : {26, 27}) {
      ExpectAsSent(Sent(ah, selector, 0x0000), Command(ah, selector, 0x0000));
    }
  }
  EXPECT_EQ(Records(*this), before);
  ExpectNoViolations();
}

// What a command does to the lines that follow it.
struct EffectCase {
  const char* Name;
  std::vector<RegisterFrame> Commands;  // AH, AL, BX
  void (*Calls)(ResidentLogger&);
  std::vector<std::string> Lines;  // regular expressions, one per line
};

std::string Quoted(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) out += '\\';
    out += c;
  }
  return out;
}

// The version line without its number columns, cut or padded to `width`.
std::string VersionBody(const std::string& prefix, size_t width = 0) {
  std::string line = prefix + "Get DOS Version     -> 5.0 (OEM #255)";
  if (width != 0) line.resize(width, ' ');
  return Quoted(line);
}

const std::string Time = "[0-2][0-9]:[0-5][0-9]:[0-5][0-9]\\.[0-9][0-9]";
const std::string Date = "07/01/91";

void OneVersionCall(ResidentLogger& t) { t.LoggedCall(); }

void ThreeAlikeCallsAndAnother(ResidentLogger& t) {
  for (int i = 0; i != 3; ++i) t.LoggedCall();
  t.Dos(0x1900);  // Get Current Drive
}

void WriteToScreenAndOpenAMissingFile(ResidentLogger& t) {
  t.machine.WriteBlock(t.machine.Scratch(), std::string("x\0C:\\NONE.TXT\0", 14));
  t.Dos(DosRegs(0x4000, t.machine.Scratch(), 1, 1));
  t.Dos(DosRegs(0x3D00, FarAdvance(t.machine.Scratch(), 2)));
}

void PrintTo(const EffectCase& c, std::ostream* out) { *out << c.Name; }

class CommandEffect : public ResidentLogger, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(CommandEffect, OnTheNextLines) {
  Install();
  Mark();
  for (const RegisterFrame& c : GetParam().Commands) Command(c.AH, c.AL, c.BX);
  GetParam().Calls(*this);
  const std::vector<std::string> lines = Added();
  ASSERT_EQ(lines.size(), GetParam().Lines.size()) << ::testing::PrintToString(lines);
  for (size_t i = 0; i != lines.size(); ++i)
    EXPECT_TRUE(std::regex_match(lines[i], std::regex(GetParam().Lines[i]))) << lines[i] << "\n" << GetParam().Lines[i];
  ExpectNoViolations();
}

const std::string Repeat1 = std::string(20, ' ') + "< call repeated 1 more time >";
const std::string Repeat2 = std::string(20, ' ') + "< call repeated 2 more times >";

INSTANTIATE_TEST_SUITE_P(
    Commands, CommandEffect,
    ::testing::Values(
        EffectCase{"Start", {}, OneVersionCall, {VersionBody(" $21 $30 ")}},
        EffectCase{"TimeColumn", {CommandRegs(2, 1)}, OneVersionCall, {VersionBody(" $21 $30 ", 67) + " " + Time}},
        EffectCase{"DateColumn", {CommandRegs(6, 1)}, OneVersionCall, {VersionBody(" $21 $30 ", 70) + " " + Date}},
        EffectCase{"TimeAndDate", {CommandRegs(2, 1), CommandRegs(6, 1)}, OneVersionCall,
                   {VersionBody(" $21 $30 ", 58) + " " + Time + " " + Date}},
        EffectCase{"NoInterruptNumber", {CommandRegs(21, 0)}, OneVersionCall, {VersionBody(" $30 ")}},
        EffectCase{"NoFunctionNumber", {CommandRegs(23, 0)}, OneVersionCall, {VersionBody(" $21 ")}},
        EffectCase{"NoFunctionNumberThrough25", {CommandRegs(25, 0)}, OneVersionCall, {VersionBody(" $21 ")}},
        EffectCase{"NoNumbers", {CommandRegs(21, 0), CommandRegs(25, 0)}, OneVersionCall, {VersionBody(" ")}},
        EffectCase{"RepeatLimit1",
                   {CommandRegs(10, 0, 1)},
                   ThreeAlikeCallsAndAnother,
                   {VersionBody(" $21 $30 "), "", Quoted(Repeat2), "", " \\$21 \\$19 Get Current Disk .*"}},
        EffectCase{"RepeatLimit2",
                   {CommandRegs(10, 0, 2)},
                   ThreeAlikeCallsAndAnother,
                   {VersionBody(" $21 $30 "), VersionBody(" $21 $30 "), "", Quoted(Repeat1), "",
                    " \\$21 \\$19 Get Current Disk .*"}},
        EffectCase{"NoFolding",
                   {CommandRegs(10, 0, 0)},
                   ThreeAlikeCallsAndAnother,
                   {VersionBody(" $21 $30 "), VersionBody(" $21 $30 "), VersionBody(" $21 $30 "),
                    " \\$21 \\$19 Get Current Disk .*"}},
        // Handle writes and failed calls stay out of the log until 31 and 33 let them in.
        EffectCase{"NoWritesNoFailures", {}, WriteToScreenAndOpenAMissingFile, {}},
        EffectCase{"Writes", {CommandRegs(31, 1)}, WriteToScreenAndOpenAMissingFile, {" \\$21 \\$40 .*"}},
        EffectCase{"FailedCalls", {CommandRegs(33, 1)}, WriteToScreenAndOpenAMissingFile, {" \\$21 \\$3D .*"}},
        EffectCase{"WritesAndFailedCalls", {CommandRegs(31, 1), CommandRegs(33, 1)}, WriteToScreenAndOpenAMissingFile,
                   {" \\$21 \\$40 .*", " \\$21 \\$3D .*"}}),
    [](const ::testing::TestParamInfo<EffectCase>& info) { return info.param.Name; });

TEST_F(CommandEntry, Command11EmptiesTheFileWithoutTonesAndStartsANewHeading) {
  Install();
  const std::string heading = Log();
  LoggedCall();
  ASSERT_EQ(Log(), heading + VersionLine);
  LoggedCall();  // pending: discarded by the clearing
  const size_t sounds = machine.SpeakerEvents().size();
  const RegisterFrame got = Command(11, 0x42);
  ExpectAsSent(Sent(11, 0x42), got);
  EXPECT_EQ(machine.ReadFile(LogName), "");
  EXPECT_EQ(machine.SpeakerEvents().size(), sounds);
  EXPECT_EQ(Setting(VUZ_SETTING(SoundOn)), 1);
  EXPECT_EQ(Log(), heading);
  LoggedCall();
  EXPECT_EQ(Log(), heading + VersionLine);

  // A heading written after command 2 has the time column.
  Command(2, 1);
  Command(11);
  const std::string log = Log();
  std::string title = "\xB3In#\xB3" "Fn#\xB3Operation          \xB3Information sent -> returned";
  title.resize(68, ' ');
  title += "\xB3Time      \xB3";
  EXPECT_NE(log.find("\r\n" + title + "\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.size(), heading.size());  // every heading line is 80 characters
  ExpectNoViolations();
}

// A critical error that the caller's handler would answer "abort" cannot
// end the caller in the middle of command 11: the clear's create fails
// instead, and the copy goes on as before.
class CommandEntryUnderAbort : public ResidentLogger {
 protected:
  CommandEntryUnderAbort() : ResidentLogger(WithAbortAnswered()) {}
};

TEST_F(CommandEntryUnderAbort, ACriticalErrorInCommand11FailsTheClearAndEndsNothing) {
  Install();
  const std::string heading = Log();
  const std::vector<uint32_t> vectors = Vectors();
  machine.SetDriveNotReady(1);
  Command(11);
  EXPECT_TRUE(machine.CriticalErrors().empty());  // the caller's handler was never asked
  EXPECT_EQ(Vectors(), vectors);
  EXPECT_EQ(machine.ReadFile(LogName), heading);  // not emptied
  LoggedCall();
  const std::string log = Log();
  EXPECT_EQ(log, heading + heading + VersionLine);  // the new heading is appended
  EXPECT_EQ(Byte("DispatchEnabled"), 1);
  ExpectNoViolations();
}

TEST_F(CommandEntry, Command12RemovesTheCopyAndGivesEveryVectorAndTheMemoryBack) {
  Install();
  const std::string log = Log();
  LoggedCall();  // pending: written before the copy leaves
  const RegisterFrame got = Command(12, 0x00);
  EXPECT_EQ(got.AL, 1);
  RegisterFrame unwritten = Sent(12, 0x00);
  unwritten.BX = unwritten.DX = 0;  // DX:BX: no line the log file missed
  ExpectAsSent(unwritten, got, true);
  ExpectRemoved();
  EXPECT_EQ(machine.CurrentPsp(), machine.ForegroundPsp());
  EXPECT_EQ(NextFree(), 1);
  EXPECT_EQ(Setting(VUZ_SETTING(LoggingOn)), 0);
  LoggedCall();
  EXPECT_EQ(Log(10), log + VersionLine);
  ExpectNoViolations();
}

}  // namespace
}  // namespace testbed
