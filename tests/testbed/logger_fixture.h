// VUZ-TSR.COM installed on the testbed, with the test as the foreground
// program: it calls DOS, reaches the command entry through the module chain
// as the configuration program does, lets ticks pass and reads the log file.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "capture/log_buffer_layout.h"
#include "expected_texts.h"
#include "resident_helpers.h"
#include "testbed/testbed.h"

namespace testbed {

// The heading of a new log file with the start settings (In# and Fn# shown,
// no time or date), in code page 437.
inline const std::string DefaultHeading = expected::Heading(false);

// Lines of calls the tests make, as the start settings show them.
inline const std::string VersionLine = " $21 $30 Get DOS Version     -> 5.0 (OEM #255)\r\n";
inline const std::string DriveLine = " $21 $19 Get Current Disk    -> Physical drive C:\r\n";

// A notice as the log shows it: an empty line, 20 blanks, the text, an empty line.
inline std::string Notice(const std::string& text) { return "\r\n" + std::string(20, ' ') + text + "\r\n\r\n"; }

class LoggerTest : public ResidentProgramTest {
 protected:
  explicit LoggerTest(const Options& options = {}) : ResidentProgramTest(options) {}

  // Installs VUZ-TSR.COM with the command line; a new log file asks nothing.
  void Install(const std::string& commandLine = "C:\\LOG.TXT") { MakeResident(VUZ_TSR_COM, commandLine); }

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

  // The command entry of the resident copy, found as the configuration
  // program finds it (INT 16h AX = F0F0h gives the head of the module
  // chain) and called with the flags pushed and a far call, here through a
  // spare vector.
  RegisterFrame Command(uint8_t ah, uint8_t al = 0, uint16_t bx = 0, FarPtr text = {0, 0}) {
    const RegisterFrame query = AskModuleChain(machine);
    EXPECT_EQ(query.AX, 0x0F0F);
    RegisterFrame regs = CommandRegs(ah, al, bx);
    regs.DS = text.Segment;
    regs.DX = text.Offset;
    CallEntry(machine, EntryOfRecord(machine, MakeFarPtr(query.ES, query.DI)), regs);
    return regs;
  }
  // A command with a counted text at DS:DX (command 8).
  RegisterFrame CommandWithText(uint8_t ah, const std::string& text) {
    const FarPtr buffer = FarAdvance(machine.Scratch(), 0x0800);
    machine.WriteBlock(buffer, std::string(1, static_cast<char>(text.size())) + text);
    return Command(ah, 0, 0, buffer);
  }

  // Time enough for the flush popup to run.
  void LetTicksPass(unsigned ticks = 3) { ASSERT_EQ(machine.Idle(ticks).End, Ending::Returned); }

  std::string File(const std::string& name = "C:\\LOG.TXT") const {
    return machine.ReadFile(name).value_or("<no file>");
  }

  uint16_t NextFree() const { return Word("LogBuffer", BUFFER_NEXT_FREE); }
};

}  // namespace testbed
