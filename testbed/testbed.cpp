// The test API of the emulated PC.
#include "testbed/testbed.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <system_error>

#include "testbed/code_writer.h"

namespace testbed {
namespace {

// An offset in the segment ForegroundPsp() gives. ToForeground reloads SP from it each time, so
// whatever an unfinished run left on that stack is dropped.
constexpr uint16_t ForegroundStackTop = 0x1FFE;

std::filesystem::path NewTemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "testbed-c-XXXXXX").string();
  // mkdtemp replaces the X's in place, so it needs the string's own writable buffer; on failure
  // the result is an empty path.
  char* made = ::mkdtemp(pattern.data());
  return made != nullptr ? std::filesystem::path(made) : std::filesystem::path();
}

}  // namespace

// Unicorn keeps a few allocations of its translation cache until exit;
// LeakSanitizer is not to count them against the tests.
extern "C" const char* __lsan_default_suppressions() { return "leak:libunicorn.so\n"; }

std::ostream& operator<<(std::ostream& out, Ending ending) {
  // Indexed by the enumerator's value, so the order here must follow that of Ending.
  static const char* const Names[] = {"Exited", "Resident", "Returned", "LimitReached", "Fault"};
  return out << Names[static_cast<int>(ending)];
}

std::optional<FarPtr> Program::Symbol(const std::string& name) const {
  std::optional<ElfSymbol> symbol = Symbols.Find(name);
  if (!symbol) return std::nullopt;
  // Segment changes when Go finds that the program moved to upper memory, so an address taken
  // before that still points into the old place.
  return MakeFarPtr(Segment, static_cast<uint16_t>(symbol->Value));
}

std::optional<StackArea> Program::Stack(const std::string& name) const {
  std::optional<ElfSymbol> symbol = Symbols.Find(name);
  // A symbol without a size gives no area to paint, and one above 0xFFFF would be cut short by the
  // 16-bit Size.
  if (!symbol || symbol->Size == 0 || symbol->Size > 0xFFFF) return std::nullopt;
  return StackArea{MakeFarPtr(Segment, static_cast<uint16_t>(symbol->Value)), static_cast<uint16_t>(symbol->Size)};
}

Testbed::Testbed(const Options& options) : options_(options) {
  folder_ = options.DriveC.empty() ? NewTemporaryFolder() : std::filesystem::path(options.DriveC);
  ownFolder_ = options.DriveC.empty();
  machine_ = std::make_unique<Machine>(options.TimerPeriod);
  bios_ = std::make_unique<Bios>(*machine_, screen_, options.Bios);
  dos_ = std::make_unique<DosKernel>(*machine_, *bios_, screen_, options.Dos, folder_.string());

  // Where the foreground program's interrupts return to, and its idle loop.
  CodeWriter rom(machine_->Memory(), RomSegment, RomHookOffset);
  returnStub_ = rom.TrapPoint();
  machine_->AddTrap(RomSegment, returnStub_, [this] { machine_->Stop(StopReason::ForegroundReturned); });
  // HLT wakes for other interrupts than the timer too, so the trap behind it checks the count and
  // the jump goes back to wait again. The check follows the HLT, so even a wait of 0 ticks halts
  // once.
  idleStub_ = rom.Here();
  rom.Sti();
  rom.Hlt();
  uint16_t check = rom.TrapPoint();
  machine_->AddTrap(RomSegment, check, [this] {
    if (machine_->TimerInterrupts() >= idleUntil_) machine_->Stop(StopReason::ForegroundReturned);
  });
  rom.Jmp(idleStub_);
  // The ROM from here on is free; HookInterrupt places its stubs there one after another.
  nextHook_ = rom.Here();
}

Testbed::~Testbed() {
  // The kernel was given this folder's path, so it goes before the folder is removed. A folder the
  // caller named in DriveC stays.
  dos_.reset();
  if (ownFolder_) {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
}

void Testbed::ToForeground(uint16_t ip) {
  Registers r = machine_->Regs();
  r.SS = ForegroundPsp();
  r.SP = ForegroundStackTop;
  r.CS = RomSegment;
  r.IP = ip;
  machine_->SetRegs(r);
}

RunResult Testbed::Go(uint64_t limit) {
  // A limit of 0 selects the default budget.
  StopReason reason = machine_->Run(limit != 0 ? limit : options_.DefaultLimit);
  RunResult result;
  result.Regs = machine_->Regs();
  switch (reason) {
    case StopReason::ProgramEnded: {
      ProgramEnd end = dos_->Process().TakeEnd();
      result.End = end.Type == EndType::Resident ? Ending::Resident : Ending::Exited;
      result.ExitCode = end.ExitCode;
      result.Type = end.Type;
      result.ResidentParagraphs = end.ResidentParagraphs;
      result.Psp = end.Psp;
      if (end.Type == EndType::Resident) result.UpperBlock = dos_->Memory().UpperBlockOwnedBy(end.Psp);
      // A grant counts only if it came after Run noted the state; otherwise a block given to an
      // earlier program would be credited to this one.
      if (end.Type == EndType::Resident && !xmsGrantedBeforeRun_ && dos_->Xms().BlockGranted())
        result.UpperBlock = XmsUpperSegment;
      // A program that moved itself into upper memory runs there from now on.
      if (result.UpperBlock != 0 && end.Psp == program_.Psp) program_.Segment = result.UpperBlock;
      break;
    }
    case StopReason::ForegroundReturned:
      result.End = Ending::Returned;
      break;
    case StopReason::LimitReached:
      result.End = Ending::LimitReached;
      break;
    case StopReason::Fault:
    case StopReason::None:
      result.End = Ending::Fault;
      result.FaultText = machine_->FaultText();
      break;
  }
  return result;
}

// Copies the program to drive C: under its upper-case name, loads it through DOS and runs it. If
// copying or loading fails, nothing is executed and program_ still describes the program before.
RunResult Testbed::Run(const std::string& comFile, const std::string& commandLine, uint64_t limit) {
  std::string name = std::filesystem::path(comFile).filename().string();
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::error_code ec;
  std::filesystem::copy_file(comFile, folder_ / name, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) {
    RunResult failed;
    failed.FaultText = "cannot copy " + comFile + " to drive C:";
    return failed;
  }
  // The tail starts with a blank, as DOS passes it: "/u" becomes " /u", while an empty line stays
  // empty.
  std::string tail = commandLine.empty() || commandLine[0] == ' ' ? commandLine : " " + commandLine;
  uint16_t error = dos_->Process().StartFromTest("C:\\" + name, tail);
  if (error != 0) {
    RunResult failed;
    failed.FaultText = "DOS error " + std::to_string(error) + " loading " + name;
    return failed;
  }
  // Noted after loading but before the program's first instruction, so that Go can tell a grant
  // made during the run.
  xmsGrantedBeforeRun_ = dos_->Xms().BlockGranted();
  // Segment starts out equal to the PSP. The symbols come from the .elf beside the original file,
  // not beside the copy on drive C:.
  program_ = Program{dos_->CurrentPsp(), dos_->CurrentPsp(),
                     ElfSymbols(std::filesystem::path(comFile).replace_extension(".elf").string())};
  return Go(limit);
}

RunResult Testbed::Interrupt(uint8_t n, RegisterFrame& regs, uint64_t limit) {
  ToForeground(returnStub_);
  Registers r = machine_->Regs();
  r.AX = regs.AX;
  r.BX = regs.BX;
  r.CX = regs.CX;
  r.DX = regs.DX;
  r.SI = regs.SI;
  r.DI = regs.DI;
  r.BP = regs.BP;
  r.DS = regs.DS;
  r.ES = regs.ES;
  // Only the low flag byte comes from the caller, and interrupts are enabled: 0x0401 becomes
  // 0x0201, with the direction flag cleared.
  r.Flags = static_cast<uint16_t>((regs.Flags & 0x00FF) | FlagInterrupt);
  machine_->SetRegs(r);
  // Must follow SetRegs: it pushes the flags and CS:IP just set, so the handler's IRET lands on
  // the return stub, whose trap stops the run.
  machine_->EnterInterrupt(n);
  RunResult result = Go(limit);
  // After any other ending the registers belong to unfinished code, so the caller's frame keeps
  // its input values.
  if (result.End == Ending::Returned) {
    const Registers& out = result.Regs;
    regs.AX = out.AX;
    regs.BX = out.BX;
    regs.CX = out.CX;
    regs.DX = out.DX;
    regs.SI = out.SI;
    regs.DI = out.DI;
    regs.BP = out.BP;
    regs.DS = out.DS;
    regs.ES = out.ES;
    regs.Flags = out.Flags;
  }
  return result;
}

// Goes on at the CS:IP where the last run stopped, with a fresh budget.
RunResult Testbed::Continue(uint64_t limit) { return Go(limit); }

RunResult Testbed::Idle(unsigned ticks, uint64_t limit) {
  // An absolute count, compared by the idle loop's trap: at 100 timer interrupts, 5 ticks set it
  // to 105.
  idleUntil_ = machine_->TimerInterrupts() + ticks;
  ToForeground(idleStub_);
  return Go(limit);
}

void Testbed::TypeKey(uint8_t scan, uint8_t ascii) {
  PressKey(scan, ascii);
  ReleaseKey(scan);
}

void Testbed::PressKey(uint8_t scan, uint8_t ascii) { machine_->Keyboard().Enqueue(KeyEvent{scan, ascii}); }

void Testbed::ReleaseKey(uint8_t scan) {
  // A release is the scan code with bit 7 set: 0x1E becomes 0x9E.
  machine_->Keyboard().Enqueue(KeyEvent{static_cast<uint8_t>(scan | 0x80), 0});
}

void Testbed::WriteFile(const std::string& dosPath, const std::string& bytes, uint8_t attributes) {
  DriveC::Path p = dos_->Drive().Resolve(dosPath);
  // The temporary stream closes at the end of this statement, so the bytes are on the host before
  // the drive is told about the file.
  std::ofstream(p.Host, std::ios::binary) << bytes;
  dos_->Drive().Forget(p.Dos);
  dos_->Drive().SetAttributes(p.Dos, attributes);
}

std::optional<std::string> Testbed::ReadFile(const std::string& dosPath) const {
  DriveC::Path p = dos_->Drive().Resolve(dosPath);
  // An empty file yields an empty string, a missing one no value.
  if (p.Error != 0 || !dos_->Drive().Exists(p.Dos)) return std::nullopt;
  std::ifstream file(p.Host, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

uint8_t Testbed::FileAttributes(const std::string& dosPath) const {
  return dos_->Drive().Attributes(dos_->Drive().Resolve(dosPath).Dos);
}

std::string Testbed::ReadBlock(FarPtr at, size_t size) const {
  std::string bytes(size, '\0');
  machine_->ReadBlock(at.Segment, at.Offset, bytes.data(), size);
  return bytes;
}

std::optional<StackArea> Testbed::PaintStack(const std::string& symbol) {
  std::optional<StackArea> area = program_.Stack(symbol);
  // Overwrites the whole area, so the program must not have live data on that stack.
  if (area) PaintStack(*area);
  return area;
}

void Testbed::HookInterrupt(uint8_t n, std::function<HookAction(Registers&)> handler) {
  CodeWriter rom(machine_->Memory(), RomSegment, nextHook_);
  uint16_t at = rom.TrapPoint();
  rom.Iret();
  nextHook_ = rom.Here();
  // Read before SetVector replaces it, so hooks on the same interrupt chain from the newest to the
  // oldest.
  FarPtr previous = machine_->Vector(n);
  machine_->AddTrap(RomSegment, at, [this, handler, previous] {
    Registers before = machine_->Regs();
    Registers r = before;
    HookAction action = handler(r);
    // The handler may change general and segment registers, but SS:SP, CS:IP and the live flags
    // are restored, as the interrupt frame must stay reachable. Its flags are kept aside for the
    // frame.
    uint16_t flags = r.Flags;
    r.SS = before.SS;
    r.SP = before.SP;
    r.CS = before.CS;
    r.IP = before.IP;
    r.Flags = before.Flags;
    machine_->SetRegs(r);
    // The frame is still on the stack, so the previous handler's IRET returns straight to the
    // interrupted code; flags set by the hook are dropped.
    if (action == HookAction::Chain) return machine_->Jump(previous.Segment, previous.Offset);
    // The IRET after the trap reloads FLAGS from the stack, so CF and ZF reach the caller only
    // through the frame.
    machine_->SetFrameFlag(FlagCarry, (flags & FlagCarry) != 0);
    machine_->SetFrameFlag(FlagZero, (flags & FlagZero) != 0);
  });
  machine_->SetVector(n, MakeFarPtr(RomSegment, at));
}

}  // namespace testbed
