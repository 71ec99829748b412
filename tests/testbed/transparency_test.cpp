// Transparency of the logger: WORKLOAD.COM (tests/guest/workload.cpp) makes a
// few hundred DOS calls of every group, once with VUZ-TSR.COM resident and
// logging every call it can describe (failed calls and handle reads and
// writes included, no folding, time and date shown), once on the same
// machine without it. Call by call, the program must get the same registers,
// flags and memory; and the log must hold one line for each of its calls, in
// order. FULLSTAT.COM (tests/guest/full_state.cpp) checks the whole 32-bit
// state of a program that the flush and a hotkey interrupt. Beside them, two
// faults the logger had: a relative log file name, and a keyboard wait that
// the unload hotkey interrupts.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "expected_texts.h"
#include "resident_helpers.h"
#include "resident_logger.h"
#include "testbed/hex.h"
#include "testbed/testbed.h"
#include "workload_record.h"

namespace testbed {
namespace {

constexpr uint64_t WorkloadStep = 1000000;  // instructions
constexpr int MaxSteps = 100;
constexpr uint8_t ScanQ = 0x10;

struct WorkloadRun {
  std::vector<WorkloadRecord> Records;
  std::string Screen;
  std::string Printer;
  std::map<std::string, std::string> Files;  // drive C: afterwards, but for the log and the programs
  std::string Log;
  std::vector<bool> Loggable;  // by function number, as the command entry reports it
  std::vector<std::string> Unsupported;
};

// The logger's command entry, called as the configuration program would:
// flags pushed and a far call, here through a spare vector.
RegisterFrame Command(Testbed& machine, const Program& tsr, uint8_t ah, uint8_t al = 0, uint16_t bx = 0) {
  return SendCommand(machine, EntryOfModule(machine, tsr), ah, al, bx);
}

std::map<std::string, std::string> FilesOf(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().lexically_relative(folder).generic_string();
    if (name == "VUZ.LOG" || name == "VUZ-TSR.COM" || name == "WORKLOAD.COM" || name == "RESULTS.BIN") continue;
    std::ostringstream bytes;
    if (entry.is_regular_file()) bytes << std::ifstream(entry.path(), std::ios::binary).rdbuf();
    files[name] = entry.is_directory() ? "<dir>" : bytes.str();
  }
  return files;
}

// The workload's last call, 08h, waits inside DOS.
bool WaitsForAKey(Testbed& machine) {
  DosKernel& dos = machine.Dos();
  return dos.CallDepth() != 0 && dos.CurrentCall().Entry.AH == 0x08;
}

struct DosVersion {
  uint8_t Major;
  uint8_t Minor;
};

// Runs the workload, after installing the logger with everything it can log
// selected when `logged`; the key its last call waits for is typed once it
// waits (or earlier, which it cannot tell).
WorkloadRun RunWorkload(bool logged, DosVersion version) {
  Testbed machine(WithDos(version.Major, version.Minor));
  WorkloadRun result;
  result.Loggable.assign(256, false);
  if (logged) {
    const RunResult install = machine.Run(VUZ_TSR_COM, "C:\\VUZ.LOG");
    EXPECT_EQ(install.End, Ending::Resident) << install.FaultText << machine.ScreenText();
    const Program tsr = machine.LastProgram();
    for (unsigned function = 0; function != 256; ++function) {
      const uint8_t f = static_cast<uint8_t>(function);
      result.Loggable[f] = Command(machine, tsr, 16, f).AL != 0;
      if (result.Loggable[f]) Command(machine, tsr, 14, f);
    }
    Command(machine, tsr, 31, 1);      // ReadWriteLogging
    Command(machine, tsr, 33, 1);      // FailedCallLogging
    Command(machine, tsr, 10, 0, 0);   // no folding: a line for every call
    Command(machine, tsr, 2, 1);       // time and date columns: the logger asks DOS for them
    Command(machine, tsr, 6, 1);
  }
  machine.ClearScreen();
  RunResult run = machine.Run(WORKLOAD_COM, "", WorkloadStep);
  for (int steps = 1; run.End == Ending::LimitReached && !WaitsForAKey(machine) && steps != MaxSteps; ++steps)
    run = machine.Continue(WorkloadStep);
  machine.TypeKey(ScanQ, 'q');
  if (run.End == Ending::LimitReached) run = machine.Continue(WorkloadStep);
  EXPECT_EQ(run.End, Ending::Exited) << run.FaultText;
  EXPECT_EQ(run.ExitCode, 0);
  machine.Idle(5);  // the last lines reach the log

  const std::string bytes = machine.ReadFile(WorkloadResults).value_or("");
  result.Records.resize(bytes.size() / sizeof(WorkloadRecord));
  std::memcpy(result.Records.data(), bytes.data(), result.Records.size() * sizeof(WorkloadRecord));
  result.Screen = machine.ScreenText();
  result.Printer = machine.PrinterText();
  result.Files = FilesOf(machine.DriveCFolder());
  result.Log = machine.ReadFile("C:\\VUZ.LOG").value_or("");
  result.Unsupported = machine.Unsupported();
  return result;
}

std::string Describe(const WorkloadRecord& r) {
  std::ostringstream text;
  text << "AX=" << Hex(r.AX, 4) << " BX=" << Hex(r.BX, 4) << " CX=" << Hex(r.CX, 4) << " DX=" << Hex(r.DX, 4)
       << " SI=" << Hex(r.SI, 4) << " DI=" << Hex(r.DI, 4) << " BP=" << Hex(r.BP, 4) << " DS=" << Hex(r.DS, 4)
       << " ES=" << Hex(r.ES, 4) << " FS=" << Hex(r.FS, 4) << " GS=" << Hex(r.GS, 4) << " SS:SP=" << Hex(r.SS, 4)
       << ":" << Hex(r.SP, 4) << " flags=" << Hex(r.Flags, 4) << " high=";
  for (uint16_t h : r.High) text << Hex(h, 4) << ".";
  text << " memory=" << Hex(r.Memory, 8);
  return text.str();
}

// The upper halves, FS and GS came back as the workload sent them.
bool KeptWhatWasSent(const WorkloadRecord& r) {
  for (int i = 0; i != 9; ++i)
    if (r.High[i] != WorkloadHighHalves[i]) return false;
  return r.FS == WorkloadFs && r.GS == WorkloadGs;
}

// The DOS versions differ in where InDOS and the critical-error byte lie,
// which decides when the logger's flush may run.
class Transparency : public ::testing::TestWithParam<DosVersion> {
 protected:
  void SetUp() override {
    // Both runs once per version, shared by the tests of that version.
    static std::map<int, std::pair<WorkloadRun, WorkloadRun>> runs;
    const int key = GetParam().Major * 100 + GetParam().Minor;
    if (!runs.contains(key)) runs.emplace(key, std::pair{RunWorkload(false, GetParam()), RunWorkload(true, GetParam())});
    plain = &runs.at(key).first;
    logged = &runs.at(key).second;
  }
  const WorkloadRun* plain = nullptr;
  const WorkloadRun* logged = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Dos, Transparency, ::testing::Values(DosVersion{2, 11}, DosVersion{3, 30}, DosVersion{5, 0}),
                         [](const ::testing::TestParamInfo<DosVersion>& info) {
                           return std::to_string(info.param.Major) + "_" + std::to_string(info.param.Minor);
                         });

TEST_P(Transparency, EveryCallGetsTheSameResultsAsWithoutTheLogger) {
  ASSERT_GT(plain->Records.size(), 280u);
  ASSERT_EQ(logged->Records.size(), plain->Records.size());
  // Without the logger every upper half, FS and GS came back as sent: what
  // the comparison below holds the logger to.
  for (const WorkloadRecord& p : plain->Records) ASSERT_TRUE(KeptWhatWasSent(p)) << Describe(p);
  int differences = 0;
  for (size_t i = 0; i != plain->Records.size() && differences != 10; ++i) {
    const WorkloadRecord& p = plain->Records[i];
    const WorkloadRecord& l = logged->Records[i];
    if (std::memcmp(&p, &l, sizeof p) == 0) continue;
    ++differences;
    ADD_FAILURE() << "call " << i << " AX=" << Hex(p.SentAX, 4) << "\n without the logger: " << Describe(p)
                  << "\n with the logger:    " << Describe(l);
  }
  EXPECT_EQ(logged->Screen, plain->Screen);
  EXPECT_EQ(logged->Printer, plain->Printer);
  EXPECT_EQ(logged->Files, plain->Files);
  EXPECT_TRUE(plain->Unsupported.empty()) << plain->Unsupported.front();
  EXPECT_TRUE(logged->Unsupported.empty()) << logged->Unsupported.front();
}

// The In#/Fn# columns of the log name the calls in the order they were
// made; a call that came back with the carry flag set has its mark.
TEST_P(Transparency, TheLogHasALineForEveryCallInOrder) {
  const std::vector<std::string> lines = expected::Lines(logged->Log);
  ASSERT_GT(lines.size(), 10u);
  EXPECT_EQ(lines[0].substr(0, 1), "\xDA");  // the heading's top border
  std::vector<const std::string*> calls;
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("missed"), std::string::npos) << line;
    if (line.starts_with(" $21 $")) calls.push_back(&line);
  }
  size_t next = 0;
  for (size_t i = 0; i != logged->Records.size(); ++i) {
    const WorkloadRecord& r = logged->Records[i];
    const uint8_t function = static_cast<uint8_t>(r.SentAX >> 8);
    if (!logged->Loggable[function]) continue;
    ASSERT_LT(next, calls.size()) << "no line for call " << i << " AX=" << Hex(r.SentAX, 4);
    const std::string& line = *calls[next++];
    ASSERT_EQ(line.substr(6, 2), Hex(function, 2)) << "call " << i << " AX=" << Hex(r.SentAX, 4) << ": " << line;
    const bool failed = (r.Flags & CarryFlag) != 0;
    EXPECT_EQ(line.size() > 17 && line[17] == '*', failed) << "call " << i << ": " << line;
  }
  // What is left: the workload writing its results.
  EXPECT_EQ(calls.size() - next, 3u);
}

// FULLSTAT.COM makes logged calls right after a tick and then spins while
// their lines wait, so that the flush interrupts the spin; the L hotkey is
// typed during its second spin. Its full registers, ESP, FS, GS and EFLAGS
// come back from the calls and from both popups.
class FullState : public ResidentLogger {};

TEST_F(FullState, SurvivesLoggedCallsTheFlushAndAHotkey) {
  Install();
  machine.Idle(3);  // the heading written: the calls' lines are asked to be written during the spin
  machine.ClearScreen();
  constexpr uint64_t Tick = 20000;  // instructions, as the machine's timer counts them
  RunResult run = machine.Run(FULLSTAT_COM, "4 12", Tick);
  const auto firstSpinReported = [this] { return machine.ScreenText().find("spin 1") != std::string::npos; };
  for (int steps = 1; run.End == Ending::LimitReached && !firstSpinReported() && steps != MaxSteps; ++steps)
    run = machine.Continue(Tick);
  ASSERT_EQ(run.End, Ending::LimitReached) << run.FaultText << machine.ScreenText();
  // The first spin has ended, and the flush with it.
  EXPECT_NE(machine.ReadFile(LogName).value_or("").find(VersionLine), std::string::npos);
  TypeWithBothShifts(machine, ScanL);
  run = machine.Continue();
  ASSERT_EQ(run.End, Ending::Exited) << run.FaultText;
  EXPECT_EQ(machine.ScreenText(), "calls: kept\r\nspin 1: kept\r\nspin 2: kept\r\n");
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(Setting(VUZ_SETTING(LoggingOn)), 0);  // the hotkey's popup ran
  ExpectNoViolations();
}

// The same with the calls made to a watched interrupt (INT 61h, whose
// handler only returns), each with its line.
TEST_F(FullState, SurvivesWatchedCalls) {
  machine.SetVector(0x61, machine.Vector(0x2F));  // an IRET nobody else uses
  Install();
  ASSERT_EQ(machine.Run(VUZ_COM, "WATCH 61").End, Ending::Exited);
  machine.Idle(3);
  machine.ClearScreen();
  const RunResult run = machine.Run(FULLSTAT_COM, "I 4");
  ASSERT_EQ(run.End, Ending::Exited) << run.FaultText;
  EXPECT_EQ(machine.ScreenText(), "calls: kept\r\nspin 1: kept\r\n");
  EXPECT_EQ(run.ExitCode, 0);
  machine.Idle(3);
  EXPECT_NE(File().find(" $61 $30 Int $61 AX=$3000    BX=$B0B0 CX=$C0C0 DX=$D0D0 ->"), std::string::npos) << File();
  ExpectNoViolations();
}

// A log file named relative to the current directory at installation stays
// that file: the logger neither scatters its lines into the directories the
// programs it watches go to, nor leaves files there for them to find.
TEST(RelativeLogFileName, KeepsNamingTheFileInTheDirectoryOfTheInstallation) {
  Testbed machine;
  const RunResult install = machine.Run(VUZ_TSR_COM, "vuz.log");
  ASSERT_EQ(install.End, Ending::Resident) << install.FaultText;
  EXPECT_NE(machine.ScreenText().find("Logging to C:\\VUZ.LOG\r\n"), std::string::npos) << machine.ScreenText();
  for (uint16_t ax : {0x3900, 0x3B00}) {  // make the directory and go there
    RegisterFrame regs = WithName(machine, ax, "WORK");
    machine.Interrupt(0x21, regs);
    ASSERT_EQ(regs.Flags & CarryFlag, 0);
  }
  machine.Idle(5);  // the flush, while the current directory is C:\WORK

  EXPECT_FALSE(machine.ReadFile("C:\\WORK\\VUZ.LOG").has_value());
  EXPECT_NE(machine.ReadFile("C:\\VUZ.LOG").value_or("").find("Change Directory    WORK -> successful"),
            std::string::npos);
  EXPECT_TRUE(machine.Unsupported().empty()) << machine.Unsupported().front();
}

// A program waiting for a key in the keyboard services when the U hotkey
// removes the logger still gets its key: the wait it is in goes on through
// the BIOS after the unload.
TEST(UnloadHotkey, LeavesAProgramThatWaitsForAKeyWaitingForIt) {
  Testbed machine;
  ASSERT_EQ(machine.Run(VUZ_TSR_COM, "C:\\VUZ.LOG").End, Ending::Resident);
  Command(machine, machine.LastProgram(), 29, 0);  // no melody to wait for
  const FarPtr keyboardServices = machine.Vector(0x16);
  RegisterFrame read{};
  read.AX = 0x0000;
  ASSERT_EQ(machine.Interrupt(0x16, read, 400000).End, Ending::LimitReached);
  constexpr uint8_t ScanU = 0x16, ScanD = 0x20;
  TypeWithBothShifts(machine, ScanU, 'u');
  ASSERT_EQ(machine.Continue(2000000).End, Ending::LimitReached);  // the unload
  ASSERT_FALSE(SameFarPtr(machine.Vector(0x16), keyboardServices));  // removed

  machine.TypeKey(ScanD, 'd');
  const RunResult after = machine.Continue(2000000);
  ASSERT_EQ(after.End, Ending::Returned) << after.FaultText;
  EXPECT_EQ(machine.Cpu().Regs().AX, ScanD << 8 | 'd');
  EXPECT_TRUE(machine.Unsupported().empty()) << machine.Unsupported().front();
}

}  // namespace
}  // namespace testbed
