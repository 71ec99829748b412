// A resident VUZ-TSR.COM on the testbed, driven as its users drive it: the
// configuration program through the module chain and the command entry, a
// person through the hotkeys, other programs through the interrupts; the
// test reads the log file and the copy's memory.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture/log_buffer_layout.h"
#include "capture/resident_settings.h"
#include "expected_texts.h"
#include "resident_helpers.h"
#include "testbed/testbed.h"

namespace testbed {

// The settings fields, by their place in the resident record.
#define VUZ_SETTING(field) static_cast<uint16_t>(__builtin_offsetof(ResidentSettingsRecord, field))

constexpr uint8_t ScanL = 0x26;
constexpr uint8_t ScanC = 0x2E;
constexpr uint8_t ScanU = 0x16;
constexpr char LogName[] = "C:\\LOG.TXT";

// The heading of a new log file with the start settings (In# and Fn# shown,
// no time or date), in code page 437.
inline const std::string DefaultHeading = expected::Heading(false);

// Lines of calls the tests make, as the start settings show them in the file.
inline const std::string VersionLine = " $21 $30 Get DOS Version     -> 5.0 (OEM #255)\r\n";
inline const std::string DriveLine = " $21 $19 Get Current Disk    -> Physical drive C:\r\n";

// A notice as the log shows it: an empty line, 20 blanks, the text, an empty line.
inline std::string Notice(const std::string& text) { return "\r\n" + std::string(20, ' ') + text + "\r\n\r\n"; }

// The calls a log tells of: a line for each version or drive line kept
// whole, and the count of each notice.
inline uint64_t CallsTold(const std::string& log) {
  uint64_t told = 0;
  for (size_t at = 0; at < log.size();) {
    size_t end = log.find("\r\n", at);
    if (end == std::string::npos) end = log.size();
    const std::string line = log.substr(at, end - at + 2);
    if (line == VersionLine || line == DriveLine) ++told;
    if (line.find("< ") != std::string::npos) told += std::stoull(line.substr(line.find_first_of("0123456789")));
    at = end + 2;
  }
  return told;
}

class ResidentLogger : public ResidentProgramTest {
 public:
  explicit ResidentLogger(const Options& options = {}) : ResidentProgramTest(options) {}

  // Installs the logger onto a new log file; every vector and the largest
  // free block as they were before are kept for the unload checks.
  void Install(const std::string& arguments = LogName) {
    vectorsBefore = Vectors();
    freeBefore = LargestFreeBlock();
    RegisterFrame clock{};  // INT 1Ah: any interrupt that returns with IRET
    returnSp = machine.Interrupt(0x1A, clock).Regs.SP;
    MakeResident(VUZ_TSR_COM, arguments);
  }

  uint8_t Setting(uint16_t field) const { return Byte("ResidentSettings", field); }
  // SP after an interrupt that returned with IRET.
  uint16_t ReturnSp() const { return returnSp; }
  uint16_t NextFree() const { return Word("LogBuffer", BUFFER_NEXT_FREE); }

  // The command entry, found as the configuration program finds it: the
  // chain head from INT 16h AX = F0F0h, then along Next to the name "VUZ".
  FarPtr FindEntry() { return FindModuleEntry(machine, std::string("\x03VUZ", 4)); }

  // Calls the entry with the flags pushed and a far call (through a spare
  // vector); regs as sent, with the results afterwards.
  RunResult Call(RegisterFrame& regs) {
    const FarPtr entry = FindEntry();
    EXPECT_FALSE(IsNil(entry)) << "no module VUZ in the chain";
    return CallEntry(machine, entry, regs);
  }
  // A command with canaries in every register it does not take.
  RegisterFrame Sent(uint8_t ah, uint8_t al = 0, uint16_t bx = 0xB0B0) const {
    RegisterFrame regs{};
    regs.AH = ah;
    regs.AL = al;
    regs.BX = bx;
    regs.CX = 0xC1C1;
    regs.DX = 0xD2D2;
    regs.SI = 0x5151;
    regs.DI = 0xD1D1;
    regs.BP = 0xBBBB;
    regs.DS = 0x7000;
    regs.ES = 0x7100;
    regs.Flags = CarryFlag | ZeroFlag;
    return regs;
  }
  RegisterFrame Command(uint8_t ah, uint8_t al = 0, uint16_t bx = 0xB0B0) {
    RegisterFrame regs = Sent(ah, al, bx);
    Call(regs);
    return regs;
  }
  // A command with a counted text buffer at DS:DX (the test's scratch
  // memory, with canary bytes after it).
  RegisterFrame TextSent(uint8_t ah, uint8_t al = 0) const {
    RegisterFrame regs = Sent(ah, al);
    regs.DS = machine.Scratch().Segment;
    regs.DX = machine.Scratch().Offset;
    return regs;
  }
  RegisterFrame TextCommand(uint8_t ah, const std::string& text, uint8_t al = 0) {
    const FarPtr buffer = machine.Scratch();
    machine.WriteBlock(buffer, std::string(300, '\xEE'));
    machine.WriteBlock(buffer, std::string(1, static_cast<char>(text.size())) + text);
    RegisterFrame regs = TextSent(ah, al);
    Call(regs);
    return regs;
  }
  std::string ScratchText() const {
    const FarPtr buffer = machine.Scratch();
    return machine.ReadBlock(FarAdvance(buffer, 1), machine.ReadByte(buffer));
  }

  // Both Shift keys held, the letter typed; then time for the popup.
  void Hotkey(uint8_t scan, unsigned ticks = 3) {
    TypeWithBothShifts(machine, scan);
    machine.Idle(ticks);
  }

  // INT 21h from the foreground program; gives the registers it returned.
  RegisterFrame Dos(RegisterFrame regs) { return CallDos(machine, regs); }
  RegisterFrame Dos(uint16_t ax, uint16_t dx = 0) {
    RegisterFrame regs = DosRegs(ax);
    regs.DX = dx;
    return Dos(regs);
  }
  // A DOS call with DS:DX at a NUL-ended name in the scratch memory.
  RegisterFrame DosWithName(uint16_t ax, const std::string& name, uint16_t cx = 0) {
    return Dos(WithName(machine, ax, name, 0, cx));
  }
  // A DOS call that the logger logs, with VersionLine its line.
  void LoggedCall() { Dos(0x3000); }

  // Time enough for the flush popup to run.
  void LetTicksPass(unsigned ticks = 3) { ASSERT_EQ(machine.Idle(ticks).End, Ending::Returned); }
  // A log file as it is now.
  std::string File(const std::string& name = LogName) const { return machine.ReadFile(name).value_or("<no file>"); }
  // The log file after the pending lines had time to reach it.
  std::string Log(unsigned ticks = 3) {
    machine.Idle(ticks);
    return File();
  }
  // The lines the log file gained since the last mark.
  void Mark() { marked = Log().size(); }
  std::vector<std::string> Added(unsigned ticks = 3) {
    const std::string log = Log(ticks);
    std::vector<std::string> lines;
    for (size_t at = marked; at < log.size();) {
      size_t end = log.find("\r\n", at);
      if (end == std::string::npos) end = log.size();
      lines.push_back(log.substr(at, end - at));
      at = end + 2;
    }
    marked = log.size();
    return lines;
  }

  // Another program hooks INT 21h on top of the logger, and counts the calls
  // in callsOnTop; gives the logger's vector, for that program to put back
  // when it goes.
  FarPtr HookDosOnTop() {
    const FarPtr logger = machine.Vector(0x21);
    machine.HookInterrupt(0x21, [this](Registers&) {
      ++callsOnTop;
      return HookAction::Chain;
    });
    return logger;
  }

  // Writes that make the speaker sound: timer 2 programmed, or its gate and
  // the speaker data both switched on. (Port 61h also carries the keyboard
  // acknowledge of a swallowed hotkey.)
  size_t Sounds() const {
    size_t sounds = 0;
    for (const SpeakerEvent& e : machine.SpeakerEvents())
      if (e.Port == 0x42 || e.Port == 0x43 || (e.Port == 0x61 && (e.Value & 0x03) != 0)) ++sounds;
    return sounds;
  }

  std::vector<uint32_t> Vectors() const { return AllVectors(machine); }
  uint16_t LargestFreeBlock() { return testbed::LargestFreeBlock(machine); }
  // The logger is gone: every vector and the memory are as before it.
  void ExpectRemoved() {
    EXPECT_EQ(Vectors(), vectorsBefore);
    EXPECT_EQ(LargestFreeBlock(), freeBefore);
    EXPECT_TRUE(IsNil(FindEntry()));
  }

  std::vector<uint32_t> vectorsBefore;
  uint16_t freeBefore = 0;
  size_t marked = 0;
  uint16_t returnSp = 0;
  unsigned callsOnTop = 0;
};

}  // namespace testbed
