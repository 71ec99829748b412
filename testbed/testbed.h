// The test API of the emulated PC. The test plays the foreground program:
// it runs .COM programs, issues interrupts, types keys, lets time pass and
// looks at files, screen, speaker, memory and instruction counts.
#pragma once
#include <stdint.h>

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/register_frame.h"
#include "platform/far_memory.h"
#include "testbed/bios.h"
#include "testbed/dos_kernel.h"
#include "testbed/elf_symbols.h"
#include "testbed/machine.h"
#include "testbed/screen.h"
#include "testbed/stack_paint.h"

namespace testbed {

struct Options {
  DosOptions Dos{};
  BiosOptions Bios{};
  uint32_t TimerPeriod = 20000;       // instructions between timer interrupts; 0 = no timer
  uint64_t DefaultLimit = 20000000;   // instructions a run may take when the call names no limit
  std::string DriveC;                 // host folder of drive C:; empty = a new temporary folder
};

enum class Ending {
  Exited,        // the program ended (ExitCode, Type)
  Resident,      // the program stayed resident (ResidentParagraphs)
  Returned,      // the interrupt the test issued, or its idle time, is over
  LimitReached,  // still running when the instruction limit was spent
  Fault,         // the CPU or the loader could not go on (FaultText)
};

std::ostream& operator<<(std::ostream& out, Ending ending);

struct RunResult {
  Ending End = Ending::Fault;
  uint8_t ExitCode = 0;
  EndType Type = EndType::Normal;
  uint16_t ResidentParagraphs = 0;  // kept at the PSP
  uint16_t UpperBlock = 0;          // an upper memory block the resident program took; 0: none
  uint16_t Psp = 0;
  Registers Regs{};  // the CPU's registers when the run stopped
  std::string FaultText;
};

// A program loaded by Run, and the symbols of the ELF beside its .COM.
struct Program {
  uint16_t Psp = 0;
  // Where its code and data are: the PSP's segment, or the upper memory
  // block it moved into when it stayed resident.
  uint16_t Segment = 0;
  ElfSymbols Symbols;
  // The far address of a symbol in the program's segment; none when the
  // ELF does not have the name.
  std::optional<FarPtr> Symbol(const std::string& name) const;
  // The array a symbol names, as a stack: its address and its size in the
  // ELF; none when the ELF does not have the name or gives it no size.
  std::optional<StackArea> Stack(const std::string& name) const;
};

// What a test hook on an interrupt does after its handler ran.
enum class HookAction { Return, Chain };

class Testbed {
 public:
  explicit Testbed(const Options& options = {});
  ~Testbed();
  Testbed(const Testbed&) = delete;
  Testbed& operator=(const Testbed&) = delete;

  // Copies the .COM into C:\ and runs it with the command line until it ends,
  // stays resident or the limit is spent.
  RunResult Run(const std::string& comFile, const std::string& commandLine = "", uint64_t limit = 0);
  const Program& LastProgram() const { return program_; }

  // Issues INT n from the foreground program with regs (segment registers
  // included; the low byte of Flags as given, interrupts enabled) and
  // returns the registers and flags the handler gave back in regs.
  RunResult Interrupt(uint8_t n, RegisterFrame& regs, uint64_t limit = 0);
  // Goes on with a run that reached its limit (a program waiting, say).
  RunResult Continue(uint64_t limit = 0);
  // The foreground program idles with interrupts enabled until `ticks`
  // more timer interrupts have been taken.
  RunResult Idle(unsigned ticks, uint64_t limit = 0);

  // A key pressed and released (make and break codes through IRQ 1); and a
  // key held down or let go, for the shift keys.
  void TypeKey(uint8_t scan, uint8_t ascii);
  void PressKey(uint8_t scan, uint8_t ascii = 0);
  void ReleaseKey(uint8_t scan);

  // Files of drive C:, by DOS path ("C:\\LOG.TXT" or "LOG.TXT").
  void WriteFile(const std::string& dosPath, const std::string& bytes, uint8_t attributes = AttrArchive);
  std::optional<std::string> ReadFile(const std::string& dosPath) const;
  uint8_t FileAttributes(const std::string& dosPath) const;
  std::filesystem::path DriveCFolder() const { return folder_; }
  void SetDiskFull(bool full) { dos_->Drive().SetDiskFull(full); }
  // The disk fills after `bytes` more bytes of file growth.
  void SetDiskRoom(uint32_t bytes) { dos_->Drive().SetRoom(bytes); }
  // The next `accesses` accesses to drive C: meet a drive that is not ready.
  void SetDriveNotReady(unsigned accesses) { dos_->Drive().SetNotReady(accesses); }

  const std::string& ScreenText() const { return screen_.Text(); }
  void ClearScreen() { screen_.Clear(); }
  const std::string& PrinterText() const { return bios_->PrinterText(); }
  const std::vector<SpeakerEvent>& SpeakerEvents() const { return machine_->SpeakerRecorder().Events(); }
  std::vector<Tone> Tones() const { return machine_->SpeakerRecorder().Tones(); }

  uint8_t ReadByte(FarPtr at) const { return machine_->ReadByte(at.Segment, at.Offset); }
  uint16_t ReadWord(FarPtr at) const { return machine_->ReadWord(at.Segment, at.Offset); }
  uint32_t ReadDword(FarPtr at) const { return machine_->ReadDword(at.Segment, at.Offset); }
  std::string ReadBlock(FarPtr at, size_t size) const;
  void WriteByte(FarPtr at, uint8_t value) { machine_->WriteBlock(at.Segment, at.Offset, &value, 1); }
  void WriteWord(FarPtr at, uint16_t value) {
    const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    machine_->WriteBlock(at.Segment, at.Offset, bytes, 2);
  }
  void WriteDword(FarPtr at, uint32_t value) {
    WriteWord(at, static_cast<uint16_t>(value));
    WriteWord(FarAdvance(at, 2), static_cast<uint16_t>(value >> 16));
  }
  void WriteBlock(FarPtr at, const std::string& bytes) { machine_->WriteBlock(at.Segment, at.Offset, bytes.data(), bytes.size()); }
  // 4 KiB of the foreground program's memory for the test's own data.
  FarPtr Scratch() const { return MakeFarPtr(dos_->Process().ForegroundPsp(), 0x0100); }
  FarPtr Vector(uint8_t n) const { return machine_->Vector(n); }
  void SetVector(uint8_t n, FarPtr handler) { machine_->SetVector(n, handler); }

  // Runs handler whenever INT n is issued; the handler sees and may change
  // the registers (CF and ZF of Flags go back to the caller), then returns
  // to the caller or chains to the vector that was there before.
  void HookInterrupt(uint8_t n, std::function<HookAction(Registers&)> handler);

  FarPtr InDosAddress() const { return dos_->InDosAddress(); }
  FarPtr CriticalErrorAddress() const { return dos_->CriticalErrorAddress(); }
  uint8_t InDos() const { return dos_->InDos(); }
  uint16_t CurrentPsp() const { return dos_->CurrentPsp(); }
  uint16_t ForegroundPsp() const { return dos_->Process().ForegroundPsp(); }
  const std::vector<CriticalErrorCall>& CriticalErrors() const { return dos_->CriticalErrors(); }
  uint16_t MouseHideCalls() const { return bios_->MouseHideCalls(); }
  uint16_t MouseShowCalls() const { return bios_->MouseShowCalls(); }

  // 0 stops the timer interrupts; another period starts them again.
  void SetTimerPeriod(uint32_t instructions) { machine_->SetTimerPeriod(instructions); }

  uint64_t Instructions() const { return machine_->Executed(); }
  uint64_t InstructionsIn(uint16_t segment) const { return machine_->ExecutedIn(segment); }
  uint64_t Time() const { return machine_->Time(); }
  uint64_t TimerInterrupts() const { return machine_->TimerInterrupts(); }

  // Stack painting: fills a stack with the paint pattern, either an array
  // of the last program named by its ELF symbol (none when it has no such
  // sized symbol) or any far range; after a run, the most bytes the stack
  // has held since, counted from its top (the end of the array).
  std::optional<StackArea> PaintStack(const std::string& symbol);
  void PaintStack(StackArea area) { testbed::PaintStack(*machine_, area); }
  uint16_t StackHighWater(StackArea area) const { return testbed::StackHighWater(*machine_, area); }

  // Calls the machine does not serve as a real PC would: services it does
  // not provide, and DOS calls that a real DOS could not serve safely at
  // that moment (it serves them all the same).
  const std::vector<std::string>& Unsupported() const { return machine_->Unsupported(); }

  Machine& Cpu() { return *machine_; }
  DosKernel& Dos() { return *dos_; }

 private:
  RunResult Go(uint64_t limit);
  void ToForeground(uint16_t ip);

  Options options_;
  std::filesystem::path folder_;
  bool ownFolder_ = false;
  Screen screen_;
  std::unique_ptr<Machine> machine_;
  std::unique_ptr<Bios> bios_;
  std::unique_ptr<DosKernel> dos_;
  Program program_;
  uint16_t returnStub_ = 0;
  uint16_t idleStub_ = 0;
  uint16_t nextHook_ = 0;
  uint64_t idleUntil_ = 0;
  bool xmsGrantedBeforeRun_ = false;  // the XMS driver's block, when the last run began
};

}  // namespace testbed
