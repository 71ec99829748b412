// The logger's figures: instructions of ours per DOS call, unlogged and
// logged, the memory the installed logger keeps, low and with upper memory,
// and the peaks of its stacks over a workload of logged calls, flushes and
// hotkeys.
#include "figures.h"

#include <cstdlib>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

#include "resident/vector_slot_layout.h"
#include "testbed/elf_symbols.h"
#include "testbed/testbed.h"

namespace {

using testbed::Ending;
using testbed::Options;
using testbed::StackArea;
using testbed::Testbed;

struct Logger {
  Testbed Machine;
  testbed::Program Copy;
  uint16_t Paragraphs = 0;

  explicit Logger(const Options& options) : Machine(options) {
    const testbed::RunResult run = Machine.Run(VUZ_TSR_COM, "C:\\BENCH.LOG");
    if (run.End != Ending::Resident) {
      std::cerr << "bench: VUZ-TSR.COM did not stay resident\n" << Machine.ScreenText();
      std::exit(1);
    }
    Copy = Machine.LastProgram();
    Paragraphs = run.ResidentParagraphs;
    Machine.WriteFile("C:\\DATA.TXT", "some data for the workload\r\n");
  }

  // A command of the command entry, called as the configuration program does.
  void Command(uint8_t ah, uint8_t al = 0) {
    const FarPtr module = *Copy.Symbol("OwnModule");
    const FarPtr entry = Machine.Cpu().ReadFarPtr(module.Segment, static_cast<uint16_t>(module.Offset + 6));
    Machine.SetVector(0x60, entry);
    RegisterFrame regs{};
    regs.AH = ah;
    regs.AL = al;
    Machine.Interrupt(0x60, regs);
  }

  uint64_t Ours() const { return Machine.InstructionsIn(Copy.Psp); }

  RegisterFrame Call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, const char* path = nullptr) {
    RegisterFrame regs{};
    regs.AX = ax;
    regs.BX = bx;
    regs.CX = cx;
    if (path != nullptr) {
      const FarPtr at = Machine.Scratch();
      Machine.WriteBlock(at, std::string(path) + '\0');
      regs.DS = at.Segment;
      regs.DX = at.Offset;
    }
    Machine.Interrupt(0x21, regs);
    return regs;
  }

  // Calls of the default selection as a program makes them: an open, reads
  // of the clock and the disk, a search, a close.
  unsigned MixedWorkload() {
    const uint16_t handle = Call(0x3D00, 0, 0, "C:\\DATA.TXT").AX;
    Call(0x3000);
    Call(0x2A00);
    Call(0x2C00);
    Call(0x1900);
    Call(0x4300, 0, 0, "C:\\DATA.TXT");
    Call(0x3521);
    Call(0x3600);
    Call(0x4E00, 0, 0, "C:\\*.TXT");
    Call(0x0B00);
    Call(0x3E00, handle);
    return 11;
  }
};

// What the watches keep resident: every resident object and function of
// theirs, found by name in the ELF (link-time optimisation merges their
// files with the others, so the link map cannot tell them apart; what it
// inlines is counted in the routine it went into), and their eight vector
// slots.
uint64_t WatchResidentBytes() {
  std::string elf = VUZ_TSR_COM;
  elf.replace(elf.rfind(".COM"), 4, ".elf");
  const testbed::ElfSymbols symbols(elf);
  const std::optional<testbed::ElfSymbol> end = symbols.Find("_resident_end");
  if (!end) {
    std::cerr << "bench: no symbols in " << elf << "\n";
    std::exit(1);
  }
  const std::regex theirs(R"(.*([Ww]atch|RegisterNames).*)");
  uint64_t bytes = WATCH_COUNT * SLOT_SIZE;
  for (const auto& [name, symbol] : symbols.All())
    if (symbol.Value < end->Value && std::regex_match(name, theirs)) bytes += symbol.Size;
  return bytes;
}

// INT 2Fh watched: calls that nobody answers, each with its line.
void WatchedCallFigure(Logger& logger) {
  logger.Command(41, 0x2F);
  constexpr uint16_t Functions[] = {0x1600, 0x4300, 0x1680, 0xB800, 0x1100, 0x4A10, 0xAE00, 0x1200, 0x4F00, 0x1A00};
  uint64_t before = logger.Ours();
  for (uint16_t ax : Functions) {
    RegisterFrame regs{};
    regs.AX = ax;
    logger.Machine.Interrupt(0x2F, regs);
  }
  Figure("watched-call-mean-instructions", (logger.Ours() - before) / std::size(Functions));
  Figure("watch-resident-bytes", WatchResidentBytes());
}

void CallFigures() {
  Logger logger{Options{}};
  logger.Machine.Idle(40);               // the heading reaches the file
  logger.Machine.SetTimerPeriod(0);      // no ticks, no flush: only the calls count
  constexpr unsigned Calls = 100;
  uint64_t before = logger.Ours();
  for (unsigned i = 0; i != Calls; ++i) logger.Call(0x1A00);  // set DTA: not selected
  Figure("unlogged-int21-instructions", (logger.Ours() - before) / Calls);
  before = logger.Ours();
  for (unsigned i = 0; i != Calls; ++i) logger.Call(0x4000, 1, 0);  // writes, not logged by default
  Figure("unlogged-int21-write-instructions", (logger.Ours() - before) / Calls);

  before = logger.Ours();
  const unsigned plain = logger.MixedWorkload();
  Figure("logged-int21-mean-instructions", (logger.Ours() - before) / plain);
  logger.Command(2, 1);  // time column
  logger.Command(6, 1);  // date column
  before = logger.Ours();
  const unsigned dated = logger.MixedWorkload();
  Figure("logged-int21-mean-with-time-and-date-instructions", (logger.Ours() - before) / dated);
  logger.Command(2, 0);
  logger.Command(6, 0);
  logger.Command(38, 1);  // program column
  before = logger.Ours();
  const unsigned named = logger.MixedWorkload();
  Figure("logged-int21-mean-with-program-instructions", (logger.Ours() - before) / named);
  Figure("resident-bytes", logger.Paragraphs * 16u);
  WatchedCallFigure(logger);
}

uint16_t LargestFreeBlock(Testbed& machine) {
  RegisterFrame regs{};
  regs.AX = 0x4800;
  regs.BX = 0xFFFF;
  machine.Interrupt(0x21, regs);
  return regs.BX;
}

// On a DOS with 64 KiB of upper memory: what the installed copy takes from
// the largest free block of conventional memory (its PSP and environment,
// with their headers).
void UpperMemoryFigures() {
  Options options;
  options.Dos.UpperMemoryParagraphs = 0x1000;
  Testbed machine(options);
  const uint16_t before = LargestFreeBlock(machine);
  const testbed::RunResult run = machine.Run(VUZ_TSR_COM, "C:\\BENCH.LOG");
  if (run.End != Ending::Resident || run.UpperBlock == 0) {
    std::cerr << "bench: VUZ-TSR.COM did not stay resident in upper memory\n" << machine.ScreenText();
    std::exit(1);
  }
  Figure("conventional-bytes-with-umb", (before - LargestFreeBlock(machine)) * 16u);
}

void Hotkey(Testbed& machine, uint8_t scan) {
  machine.PressKey(0x2A);
  machine.PressKey(0x36);
  machine.TypeKey(scan, 0);
  machine.ReleaseKey(0x36);
  machine.ReleaseKey(0x2A);
  machine.Idle(60);
}

// The same calls with logging off (the L hotkey): passed on at once.
void WatchOffFigure() {
  Logger logger{Options{}};
  logger.Command(41, 0x2F);
  Hotkey(logger.Machine, 0x26);  // L: logging off
  logger.Machine.SetTimerPeriod(0);
  constexpr unsigned Calls = 100;
  const uint64_t before = logger.Ours();
  for (unsigned i = 0; i != Calls; ++i) {
    RegisterFrame regs{};
    regs.AX = 0x1600;
    logger.Machine.Interrupt(0x2F, regs);
  }
  Figure("watch-off-instructions", (logger.Ours() - before) / Calls);
}

void StackFigures() {
  Logger logger{Options{}};
  Testbed& machine = logger.Machine;
  const StackArea loggerStack = *machine.PaintStack("LoggerStack");
  // The flush, the hotkeys and the command entry share HotkeyStack: the
  // flushes of the workload first, then everything.
  StackArea sharedStack = *machine.PaintStack("HotkeyStack");
  for (int round = 0; round != 3; ++round) {
    logger.MixedWorkload();
    machine.Idle(20);
  }
  const uint16_t flushPeak = machine.StackHighWater(sharedStack);
  sharedStack = *machine.PaintStack("HotkeyStack");
  Hotkey(machine, 0x26);  // L: logging off, with its tones
  Hotkey(machine, 0x26);  // L: on again
  Hotkey(machine, 0x2E);  // C: the log file emptied, a new heading
  logger.MixedWorkload();
  machine.Idle(20);
  Figure("logger-stack-peak-bytes", machine.StackHighWater(loggerStack));
  Figure("hotkey-stack-peak-bytes", machine.StackHighWater(sharedStack));
  Figure("flush-stack-peak-bytes", flushPeak);
}

}  // namespace

void LoggerFigures() {
  CallFigures();
  UpperMemoryFigures();
  WatchOffFigure();
  StackFigures();
}
