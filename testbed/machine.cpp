// The emulated CPU and its memory.
//
// Unicorn 2.0.1 behaviour this file relies on (checked by experiment):
// - UC_HOOK_CODE is called before each instruction with its linear address;
//   uc_emu_stop() there stops before that instruction runs, and a later
//   uc_emu_start() at the same CS:IP runs it.
// - Writing CS or IP inside a code hook does not redirect the block being
//   executed. Control transfers are therefore made with the CPU stopped: the
//   hook records what is due (a trap, an interrupt request) and stops, the
//   run loop acts on it and starts again at the new CS:IP.
// - UC_HOOK_INTR is called for INT n with IP already past the instruction;
//   Unicorn does no real-mode delivery itself, but registers written in this
//   hook (CS, IP, SP, FLAGS) take effect, so the hook delivers the interrupt.
// - HLT ends uc_emu_start() with IP past the HLT.
// - uc_emu_start(begin) takes a linear address and sets IP = begin - CS * 16.
// - After uc_emu_stop() from a code hook and a restart with another CS, the
//   IP that hooks read (and that is read right after the next stop) can be
//   off, although the CPU runs at the right address and pushes the right
//   return addresses. The linear address a code hook receives is always
//   right: after every stop from the hook, IP is set from it.
// - Code the host writes into mapped memory after Unicorn has translated it
//   is not seen until uc_ctl_remove_cache() drops the translation.
#include "testbed/machine.h"

#include <unicorn/unicorn.h>

#include <cstring>

#include "testbed/code_writer.h"
#include "testbed/hex.h"

namespace testbed {
namespace {

Machine* Owner(void* user) { return static_cast<Machine*>(user); }

void CodeHook(uc_engine*, uint64_t address, uint32_t, void* user) {
  Owner(user)->OnCode(static_cast<uint32_t>(address));
}
void BlockHook(uc_engine*, uint64_t, uint32_t, void* user) { Owner(user)->OnBlock(); }
void InterruptHook(uc_engine*, uint32_t intNo, void* user) { Owner(user)->OnInterrupt(intNo); }
uint32_t PortInHook(uc_engine*, uint32_t port, int, void* user) { return Owner(user)->OnPortIn(port); }
void PortOutHook(uc_engine*, uint32_t port, int, uint32_t value, void* user) {
  Owner(user)->OnPortOut(port, value);
}

constexpr uint16_t ResumeStubOffset = 0xDF00;  // in the ROM segment
constexpr uint64_t NoAddress = 0xFFFFFFFFu;     // an end address emulation never reaches

}  // namespace

Machine::Machine(uint32_t timerPeriod)
    : memory_(MemoryBytes, 0), timerPeriod_(timerPeriod), nextTimer_(timerPeriod), segmentCounts_(0x10000, 0) {
  uc_open(UC_ARCH_X86, UC_MODE_16, &uc_);
  uc_mem_map_ptr(uc_, 0, MemoryBytes, UC_PROT_ALL, memory_.data());
  uc_hook hook = 0;
  uc_hook_add(uc_, &hook, UC_HOOK_BLOCK, reinterpret_cast<void*>(BlockHook), this, 1, 0);
  uc_hook_add(uc_, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(CodeHook), this, 1, 0);
  uc_hook_add(uc_, &hook, UC_HOOK_INTR, reinterpret_cast<void*>(InterruptHook), this, 1, 0);
  uc_hook_add(uc_, &hook, UC_HOOK_INSN, reinterpret_cast<void*>(PortInHook), this, 1, 0, UC_X86_INS_IN);
  uc_hook_add(uc_, &hook, UC_HOOK_INSN, reinterpret_cast<void*>(PortOutHook), this, 1, 0, UC_X86_INS_OUT);

  // The return address of a service's guest call: one instruction that
  // runs (so that an interrupt request can be taken after the handler's
  // IRET, as after any INT), then the trap that resumes the service.
  CodeWriter rom(memory_.data(), RomSegment, ResumeStubOffset);
  rom.Byte(0x90);
  resumeOffset_ = rom.TrapPoint();
  AddTrap(RomSegment, resumeOffset_, [this] { ResumeFromCall(); });
}

Machine::~Machine() { uc_close(uc_); }

uint16_t Machine::ReadWord(uint16_t segment, uint16_t offset) const {
  return static_cast<uint16_t>(ReadByte(segment, offset) | (ReadByte(segment, static_cast<uint16_t>(offset + 1)) << 8));
}

uint32_t Machine::ReadDword(uint16_t segment, uint16_t offset) const {
  return ReadWord(segment, offset) | (static_cast<uint32_t>(ReadWord(segment, static_cast<uint16_t>(offset + 2))) << 16);
}

FarPtr Machine::ReadFarPtr(uint16_t segment, uint16_t offset) const {
  return FarPtr{ReadWord(segment, offset), ReadWord(segment, static_cast<uint16_t>(offset + 2))};
}

void Machine::WriteByte(uint16_t segment, uint16_t offset, uint8_t value) {
  memory_[Linear(segment, offset)] = value;
}

void Machine::WriteWord(uint16_t segment, uint16_t offset, uint16_t value) {
  WriteByte(segment, offset, static_cast<uint8_t>(value));
  WriteByte(segment, static_cast<uint16_t>(offset + 1), static_cast<uint8_t>(value >> 8));
}

void Machine::WriteFarPtr(uint16_t segment, uint16_t offset, FarPtr value) {
  WriteWord(segment, offset, value.Offset);
  WriteWord(segment, static_cast<uint16_t>(offset + 2), value.Segment);
}

void Machine::ReadBlock(uint16_t segment, uint16_t offset, void* out, size_t size) const {
  auto* bytes = static_cast<uint8_t*>(out);
  for (size_t i = 0; i < size; ++i) bytes[i] = ReadByte(segment, static_cast<uint16_t>(offset + i));
}

void Machine::WriteBlock(uint16_t segment, uint16_t offset, const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) memory_[Linear(segment, static_cast<uint16_t>(offset + i))] = bytes[i];
  CodeChanged(Linear(segment, offset), static_cast<uint32_t>(size));
}

std::string Machine::ReadString(uint16_t segment, uint16_t offset, size_t maxLength) const {
  std::string text;
  for (size_t i = 0; i < maxLength; ++i) {
    char c = static_cast<char>(ReadByte(segment, static_cast<uint16_t>(offset + i)));
    if (c == '\0') break;
    text += c;
  }
  return text;
}

void Machine::CodeChanged(uint32_t linear, uint32_t size) { uc_ctl_remove_cache(uc_, linear, linear + size); }

Registers Machine::Regs() const {
  static constexpr int Ids[] = {UC_X86_REG_AX, UC_X86_REG_BX, UC_X86_REG_CX, UC_X86_REG_DX, UC_X86_REG_SI,
                                UC_X86_REG_DI, UC_X86_REG_BP, UC_X86_REG_SP, UC_X86_REG_DS, UC_X86_REG_ES,
                                UC_X86_REG_SS, UC_X86_REG_CS, UC_X86_REG_IP};
  uint16_t values[13] = {};
  void* pointers[13] = {};
  for (int i = 0; i < 13; ++i) pointers[i] = &values[i];
  uc_reg_read_batch(uc_, const_cast<int*>(Ids), pointers, 13);
  uint32_t flags = 0;
  uc_reg_read(uc_, UC_X86_REG_EFLAGS, &flags);
  Registers r;
  r.AX = values[0];
  r.BX = values[1];
  r.CX = values[2];
  r.DX = values[3];
  r.SI = values[4];
  r.DI = values[5];
  r.BP = values[6];
  r.SP = values[7];
  r.DS = values[8];
  r.ES = values[9];
  r.SS = values[10];
  r.CS = values[11];
  r.IP = values[12];
  r.Flags = static_cast<uint16_t>(flags);
  return r;
}

void Machine::SetRegs(const Registers& r) {
  const std::pair<int, uint16_t> values[] = {
      {UC_X86_REG_AX, r.AX}, {UC_X86_REG_BX, r.BX}, {UC_X86_REG_CX, r.CX}, {UC_X86_REG_DX, r.DX},
      {UC_X86_REG_SI, r.SI}, {UC_X86_REG_DI, r.DI}, {UC_X86_REG_BP, r.BP}, {UC_X86_REG_SP, r.SP},
      {UC_X86_REG_DS, r.DS}, {UC_X86_REG_ES, r.ES}, {UC_X86_REG_SS, r.SS}, {UC_X86_REG_CS, r.CS},
      {UC_X86_REG_IP, r.IP}};
  for (const auto& [id, value] : values) uc_reg_write(uc_, id, &value);
  uint32_t flags = 0;
  uc_reg_read(uc_, UC_X86_REG_EFLAGS, &flags);
  flags = (flags & 0xFFFF0000u) | r.Flags | 0x0002;
  uc_reg_write(uc_, UC_X86_REG_EFLAGS, &flags);
}

void Machine::Jump(uint16_t segment, uint16_t offset) {
  uc_reg_write(uc_, UC_X86_REG_CS, &segment);
  uc_reg_write(uc_, UC_X86_REG_IP, &offset);
}

void Machine::SetFrameFlag(uint16_t flag, bool set) {
  Registers r = Regs();
  uint16_t at = static_cast<uint16_t>(r.SP + 4);
  uint16_t flags = ReadWord(r.SS, at);
  WriteWord(r.SS, at, set ? static_cast<uint16_t>(flags | flag) : static_cast<uint16_t>(flags & ~flag));
}

void Machine::Push(uint16_t value) {
  Registers r = Regs();
  r.SP = static_cast<uint16_t>(r.SP - 2);
  uc_reg_write(uc_, UC_X86_REG_SP, &r.SP);
  memory_[Linear(r.SS, r.SP)] = static_cast<uint8_t>(value);
  memory_[Linear(r.SS, static_cast<uint16_t>(r.SP + 1))] = static_cast<uint8_t>(value >> 8);
}

uint16_t Machine::Pop() {
  Registers r = Regs();
  uint16_t value = ReadWord(r.SS, r.SP);
  r.SP = static_cast<uint16_t>(r.SP + 2);
  uc_reg_write(uc_, UC_X86_REG_SP, &r.SP);
  return value;
}

void Machine::EnterInterrupt(uint8_t n) {
  FarPtr handler = Vector(n);
  if (IsNil(handler)) {
    ReportUnsupported("INT " + Hex(n, 2) + "h through a nil vector");
    return;
  }
  Registers r = Regs();
  Push(r.Flags);
  Push(r.CS);
  Push(r.IP);
  uint32_t flags = 0;
  uc_reg_read(uc_, UC_X86_REG_EFLAGS, &flags);
  flags &= ~static_cast<uint32_t>(FlagInterrupt | FlagTrap);
  uc_reg_write(uc_, UC_X86_REG_EFLAGS, &flags);
  Jump(handler.Segment, handler.Offset);
}

void Machine::CallInterrupt(uint8_t n, std::function<void()> then) {
  if (IsNil(Vector(n))) {
    ReportUnsupported("INT " + Hex(n, 2) + "h through a nil vector");
    then();
    return;
  }
  Registers r = Regs();
  continuations_.push_back(Continuation{std::move(then), r.SS, r.SP});
  // As if an INT n just before the resume stub had been executed.
  Jump(RomSegment, static_cast<uint16_t>(resumeOffset_ - 1));
  EnterInterrupt(n);
}

void Machine::ResumeFromCall() {
  if (continuations_.empty()) {
    fault_ = "return to the service call stub without a pending call";
    stop_ = StopReason::Fault;
    return;
  }
  Continuation c = std::move(continuations_.back());
  continuations_.pop_back();
  Registers r = Regs();
  if (r.SS != c.SS || r.SP != c.SP)
    ReportUnsupported("interrupt handler returned with SS:SP " + Hex(r.SS, 4) + ":" + Hex(r.SP, 4) + " instead of " +
                      Hex(c.SS, 4) + ":" + Hex(c.SP, 4));
  c.Then();
  if (stop_ == StopReason::None && CurrentPc() == Linear(RomSegment, resumeOffset_)) {
    fault_ = "a service continuation did not say where to go on";
    stop_ = StopReason::Fault;
  }
}

void Machine::AddTrap(uint16_t segment, uint16_t offset, std::function<void()> handler) {
  traps_[Linear(segment, offset)] = std::move(handler);
}

void Machine::ReportUnsupported(const std::string& what) { unsupported_.push_back(what); }

uint32_t Machine::CurrentPc() const {
  uint16_t cs = 0;
  uint16_t ip = 0;
  uc_reg_read(uc_, UC_X86_REG_CS, &cs);
  uc_reg_read(uc_, UC_X86_REG_IP, &ip);
  return Linear(cs, ip);
}

bool Machine::IsTrapAddress(uint32_t address) const {
  bool inRom = address >= Linear(RomSegment, 0) && address < Linear(RomSegment, 0) + 0x10000;
  bool inDos = address >= Linear(DosSegment, DosCodeOffset) && address < Linear(FirstMcbSegment, 0);
  return (inRom || inDos) && traps_.count(address) != 0;
}

void Machine::OnCode(uint32_t address) {
  // A trap point runs its handler, then (the handler having left CS:IP
  // there) its NOP once, without taking an interrupt request before it:
  // the return address of that interrupt would run the handler again.
  bool resumedTrap = false;
  if (IsTrapAddress(address)) {
    if (address != skipTrap_) {
      pendingTrap_ = address;
      StopAt(address);
      return;
    }
    skipTrap_ = 0;
    resumedTrap = true;
  }
  ++time_;
  ++executed_;
  ++segmentCounts_[currentCs_];
  currentAddress_ = address;
  if (time_ >= nextCheck_ && !resumedTrap) CheckDevices();
  previousPc_ = address;
}

// CS changes only between translated blocks (far jumps, calls, returns and
// interrupts end a block), so it is read once per block, not per instruction.
void Machine::OnBlock() { uc_reg_read(uc_, UC_X86_REG_CS, &currentCs_); }

void Machine::StopAt(uint32_t address) {
  stoppedAt_ = address;
  uc_emu_stop(uc_);
}

void Machine::RepairIp() {
  if (stoppedAt_ == NoStop) return;
  uint16_t cs = 0;
  uc_reg_read(uc_, UC_X86_REG_CS, &cs);
  uint16_t ip = static_cast<uint16_t>(stoppedAt_ - Linear(cs, 0));
  uc_reg_write(uc_, UC_X86_REG_IP, &ip);
  stoppedAt_ = NoStop;
}

// Takes back the count of an instruction at which the CPU stops before
// running it: it is counted again when it runs.
void Machine::Uncount() {
  --time_;
  --executed_;
  --segmentCounts_[currentCs_];
}

void Machine::CheckDevices() {
  if (time_ > limit_) {
    Uncount();
    stop_ = StopReason::LimitReached;
    StopAt(currentAddress_);
    return;
  }
  RaiseDueRequests();
  nextCheck_ = std::min(limit_ + 1, timerPeriod_ != 0 ? nextTimer_ : limit_ + 1);
  int irq = pic_.Deliverable();
  if (irq < 0) return;
  uint32_t flags = 0;
  uc_reg_read(uc_, UC_X86_REG_EFLAGS, &flags);
  if ((flags & FlagInterrupt) == 0 || InInterruptShadow()) {
    nextCheck_ = time_ + 1;  // look again after the next instruction
    return;
  }
  Uncount();
  pendingIrq_ = irq;
  StopAt(currentAddress_);
}

// The timer requests IRQ 0 each period; the keyboard controller takes the
// next key, and requests IRQ 1, once the last one has been served.
void Machine::RaiseDueRequests() {
  while (timerPeriod_ != 0 && time_ >= nextTimer_) {
    pic_.Raise(IrqTimer);
    nextTimer_ += timerPeriod_;
  }
  if (!pic_.InService(IrqKeyboard) && !pic_.Requested(IrqKeyboard) && keyboard_.LoadNext()) pic_.Raise(IrqKeyboard);
}

// After STI, MOV SS and POP SS the CPU takes no interrupt before the next
// instruction has run.
bool Machine::InInterruptShadow() const {
  uint32_t at = previousPc_;
  uint8_t op = memory_[at];
  while (op == 0x66 || op == 0x67 || op == 0x2E || op == 0x3E || op == 0x26 || op == 0x36 || op == 0x64 ||
         op == 0x65)
    op = memory_[++at];
  if (op == 0xFB || op == 0x17) return true;
  return op == 0x8E && ((memory_[at + 1] >> 3) & 7) == 2;
}

void Machine::HandleHalt() {
  uint32_t flags = 0;
  uc_reg_read(uc_, UC_X86_REG_EFLAGS, &flags);
  if ((flags & FlagInterrupt) == 0) {
    fault_ = "HLT with interrupts disabled";
    stop_ = StopReason::Fault;
    return;
  }
  // Nothing runs until the next interrupt: time jumps to it.
  bool keyWaiting = keyboard_.Pending() && !pic_.InService(IrqKeyboard);
  if (pic_.Deliverable() < 0 && !keyWaiting) {
    if (timerPeriod_ == 0) {
      stop_ = StopReason::LimitReached;
      return;
    }
    time_ = std::max(time_, nextTimer_);
  }
  if (time_ > limit_) {
    stop_ = StopReason::LimitReached;
    return;
  }
  RaiseDueRequests();
  pendingIrq_ = pic_.Deliverable();
  if (pendingIrq_ < 0) nextCheck_ = time_;
}

StopReason Machine::Run(uint64_t budget) {
  limit_ = time_ + budget;
  nextCheck_ = time_;
  stop_ = StopReason::None;
  for (;;) {
    if (pendingTrap_ != 0) {
      uint32_t at = pendingTrap_;
      pendingTrap_ = 0;
      traps_[at]();
      // Going on at the trap: its NOP runs once. A handler that ended the
      // run leaves the trap armed for the next time the CPU comes there.
      if (stop_ == StopReason::None && CurrentPc() == at) skipTrap_ = at;
    }
    if (stop_ != StopReason::None) break;
    if (pendingIrq_ >= 0) {
      if (pendingIrq_ == IrqTimer) ++timerInterrupts_;
      uint8_t vector = pic_.Acknowledge(pendingIrq_);
      pendingIrq_ = -1;
      EnterInterrupt(vector);
    }
    uc_err err = uc_emu_start(uc_, CurrentPc(), NoAddress, 0, 0);
    RepairIp();
    if (err != UC_ERR_OK) {
      Registers r = Regs();
      fault_ = std::string(uc_strerror(err)) + " at " + Hex(r.CS, 4) + ":" + Hex(r.IP, 4);
      stop_ = StopReason::Fault;
      break;
    }
    if (pendingTrap_ == 0 && pendingIrq_ < 0 && stop_ == StopReason::None) HandleHalt();
    if (stop_ != StopReason::None && pendingTrap_ == 0) break;
  }
  StopReason reason = stop_;
  stop_ = StopReason::None;
  return reason;
}

void Machine::OnInterrupt(uint32_t intNo) { EnterInterrupt(static_cast<uint8_t>(intNo)); }

uint32_t Machine::OnPortIn(uint32_t port) {
  nextCheck_ = time_;
  switch (port) {
    case 0x20:
    case 0x21:
      return pic_.ReadPort(static_cast<uint16_t>(port));
    case 0xA0:
    case 0xA1:
      return slavePic_.ReadPort(static_cast<uint16_t>(port));
    case 0x60:
      return keyboard_.ReadData();
    case 0x61:
      return speaker_.Port61();
    case 0x64:
      return keyboard_.Status();
    default:
      ReportUnsupported("IN from port " + Hex(port, 4) + "h");
      return 0xFF;
  }
}

void Machine::OnPortOut(uint32_t port, uint32_t value) {
  nextCheck_ = time_;
  uint8_t byte = static_cast<uint8_t>(value);
  switch (port) {
    case 0x20:
    case 0x21:
      pic_.WritePort(static_cast<uint16_t>(port), byte);
      return;
    case 0xA0:
    case 0xA1:
      slavePic_.WritePort(static_cast<uint16_t>(port), byte);
      return;
    case 0x61:
      if ((byte & 0x80) != 0 && (speaker_.Port61() & 0x80) == 0) keyboard_.Acknowledge();
      speaker_.Write(time_, 0x61, byte);
      return;
    case 0x42:
    case 0x43:
      speaker_.Write(time_, static_cast<uint16_t>(port), byte);
      return;
    case 0x40:  // timer channel 0: the tick period is the machine's own setting
    case 0x60:  // keyboard commands (LEDs, rates) change nothing here
    case 0x64:
      return;
    default:
      ReportUnsupported("OUT to port " + Hex(port, 4) + "h");
  }
}

}  // namespace testbed
