// The DOS kernel: its segment, the INT 21h entry and dispatcher, critical
// errors, and the system functions.
#include "testbed/dos_kernel.h"

#include <algorithm>
#include <cctype>

#include "testbed/code_writer.h"
#include "testbed/dos_reentry.h"
#include "testbed/hex.h"

namespace testbed {
namespace {

constexpr uint16_t MediaByteOffset = 0x0060;
constexpr uint16_t DpbOffset = 0x0070;
constexpr uint16_t UpperCaseTableOffset = 0x0400;
constexpr uint16_t CaseMapOffset = 0x0500;  // a far routine: RETF
constexpr uint16_t CriticalDriveNotReady = 0x0002;  // INT 24h error code in DI
constexpr uint16_t UnitedStates = 1;                // the country code of 38h

}  // namespace

DosKernel::DosKernel(Machine& machine, Bios& bios, Screen& screen, const DosOptions& options,
                     const std::string& driveCFolder)
    : machine_(machine),
      bios_(bios),
      screen_(screen),
      options_(options),
      memory_(machine, static_cast<uint16_t>(machine.ReadWord(BdaSegment, BdaMemoryKb) * 64),
              options.Major >= 5 ? options.UpperMemoryParagraphs : 0),
      xms_(machine, options.XmsUpperParagraphs),
      drive_(driveCFolder, [this] { return static_cast<uint32_t>(FileDate()) << 16 | FileTime(); }),
      files_(*this),
      fcb_(*this),
      console_(*this),
      processes_(*this) {
  BuildDosSegment();
  processes_.CreateForeground();
}

// InDOS and the critical-error byte where a DOS of the chosen version keeps them.
void DosKernel::PlaceInDos() {
  if (options_.Major == 2) {
    inDosOffset_ = 0x0120;
    criticalErrorOffset_ = 0x0121;
  } else if (options_.Major == 3 && options_.Minor == 0) {
    inDosOffset_ = options_.Dos300CriticalErrorBelow ? 0x02CE : 0x019C;
    criticalErrorOffset_ = options_.Dos300CriticalErrorBelow ? 0x02CE - 0x01AA : 0x019B;
  } else {
    inDosOffset_ = 0x0321;
    criticalErrorOffset_ = 0x0320;
  }
}

void DosKernel::BuildDosSegment() {
  Machine& m = machine_;
  PlaceInDos();
  const uint8_t con[18] = {0xFF, 0xFF, 0xFF, 0xFF, 0x13, 0x80, 0, 0, 0, 0, 'C', 'O', 'N', ' ', ' ', ' ', ' ', ' '};
  m.WriteBlock(DosSegment, ConDeviceOffset, con, sizeof con);
  const uint8_t block[18] = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
  m.WriteBlock(DosSegment, BlockDeviceOffset, block, sizeof block);
  m.WriteByte(DosSegment, MediaByteOffset, 0xF8);
  const uint8_t dpb[0x20] = {DriveCNumber, 0, 0x00, 0x02, 0x07, 0x03, 0x01, 0x00, 0x02, 0x00, 0x02,
                             0x21, 0x00, 0xF1, 0x7F, 0x20, 0x00, 0x01, 0x00, 0xF8};
  m.WriteBlock(DosSegment, DpbOffset, dpb, sizeof dpb);
  m.WriteWord(DosSegment, UpperCaseTableOffset, 128);
  for (int c = 0; c < 128; ++c) m.WriteByte(DosSegment, static_cast<uint16_t>(UpperCaseTableOffset + 2 + c), static_cast<uint8_t>(0x80 + c));
  m.WriteByte(DosSegment, CaseMapOffset, 0xCB);

  CodeWriter dos(m.Memory(), DosSegment, DosCodeOffset);
  // INT 21h: the service runs at the entry trap; the exit path then spends
  // its delay with interrupts enabled before InDOS goes down again.
  uint16_t entry = dos.Here();
  m.AddTrap(DosSegment, dos.TrapPoint(), [this] { EnterDos(); });
  exitPath_ = dos.Here();
  dos.DelayWithInterrupts(options_.ServiceLoops);
  m.AddTrap(DosSegment, dos.TrapPoint(), [this] { LeaveDos(); });
  dos.Iret();
  m.SetVector(0x21, MakeFarPtr(DosSegment, entry));
  // The drivers' BIOS calls (BiosCalls), with the results kept around them.
  diskExit_ = dos.Here();
  dos.Bytes({0x50, 0x53, 0x51, 0x52, 0x06});        // push ax, bx, cx, dx, es
  dos.Bytes({0xB8, 0x01, 0x03, 0xB9, 0x01, 0x00});  // mov ax, 0301h; mov cx, 1
  dos.Bytes({0xBA, 0x80, 0x00, 0x0E, 0x07});        // mov dx, 0080h; push cs; pop es
  dos.Bytes({0x31, 0xDB});                          // xor bx, bx
  dos.Int(0x13);
  dos.Bytes({0x07, 0x5A, 0x59, 0x5B, 0x58});        // pop es, dx, cx, bx, ax
  dos.Jmp(exitPath_);
  clockExit_ = dos.Here();
  dos.Bytes({0x50, 0x51, 0x52, 0xB4, 0x00});        // push ax, cx, dx; mov ah, 0
  dos.Int(0x1A);
  dos.Bytes({0x5A, 0x59, 0x58});                    // pop dx, cx, ax
  dos.Jmp(exitPath_);

  auto trapThenIret = [&](uint8_t n, std::function<void()> handler) {
    uint16_t at = dos.Here();
    m.AddTrap(DosSegment, dos.TrapPoint(), std::move(handler));
    dos.Iret();
    m.SetVector(n, MakeFarPtr(DosSegment, at));
  };
  trapThenIret(0x00, [this] {
    for (char c : std::string("\r\nDivide overflow\r\n")) screen_.Put(c);
    processes_.Terminate(0xFF, EndType::Normal, 0);
  });
  trapThenIret(0x20, [this] { processes_.Terminate(0, EndType::Normal, 0); });
  // The terminate address of the programs the test runs: reached when one of
  // them has ended and a handler put in its place has gone on to it.
  runEnd_ = dos.Here();
  trapThenIret(0x22, [this] {
    if (processes_.EndPending()) return machine_.Stop(StopReason::ProgramEnded);
    machine_.ReportUnsupported("INT 22h reached: nothing to return to");
  });
  trapThenIret(0x1B, [this] { console_.BreakPressed(); });
  trapThenIret(0x23, [this] { processes_.Terminate(0, EndType::ControlC, 0); });
  trapThenIret(0x24, [this] { DefaultCriticalErrorHandler(); });
  trapThenIret(0x27, [this] {
    Registers r = machine_.Regs();
    processes_.Terminate(0, EndType::Resident, static_cast<uint16_t>((r.DX + 15u) >> 4));
  });
  trapThenIret(0x29, [this] { screen_.Put(static_cast<char>(machine_.Regs().AL)); });
  for (uint8_t n : {0x28, 0x2A}) {  // idle and network: nobody answers
    m.SetVector(n, MakeFarPtr(DosSegment, dos.Here()));
    dos.Iret();
  }
  xms_.Install(dos);  // multiplex: only an XMS driver, if there is one
  // INT 25h and 26h return with RETF, leaving the flags on the stack.
  for (bool write : {false, true}) {
    uint16_t at = dos.Here();
    m.AddTrap(DosSegment, dos.TrapPoint(), [this, write] { AbsoluteDisk(write); });
    dos.Retf();
    m.SetVector(write ? 0x26 : 0x25, MakeFarPtr(DosSegment, at));
  }
}

uint16_t DosKernel::FileDate() const {
  Bios::Date d = bios_.Today();
  return static_cast<uint16_t>(((d.Year - 1980) << 9) | (d.Month << 5) | d.Day);
}

uint16_t DosKernel::FileTime() const {
  uint32_t seconds = static_cast<uint32_t>(static_cast<uint64_t>(bios_.TickCount()) * 10000 / 182065);
  return static_cast<uint16_t>(((seconds / 3600) << 11) | ((seconds / 60 % 60) << 5) | (seconds % 60 / 2));
}

void DosKernel::UpdateInDos() {
  uint8_t count = 0;
  for (const DosCall& c : calls_) count = static_cast<uint8_t>(count + (c.RaisedInDos ? 1 : 0));
  machine_.WriteByte(DosSegment, inDosOffset_, count);
}

void DosKernel::DropCalls(size_t depth) {
  if (calls_.size() > depth) calls_.resize(depth);
  UpdateInDos();
}

void DosKernel::LowerInDosOfCurrentCall() {
  calls_.back().RaisedInDos = false;
  UpdateInDos();
}

// After a handler that DOS called with InDOS lowered (INT 23h, INT 24h).
void DosKernel::RaiseInDosOfCurrentCall() {
  calls_.back().RaisedInDos = RaisesInDos(calls_.back().Entry.AH, options_.Major);
  UpdateInDos();
}

// A call a real DOS could not serve now is served all the same, and recorded.
void DosKernel::CheckReentry(const Registers& r) {
  DosBusyState state;
  state.Major = options_.Major;
  for (auto it = calls_.rbegin(); it != calls_.rend(); ++it) {
    if (!it->RaisedInDos) continue;
    state.InDos = true;
    state.IdleFromConsole = it->Idle;
    break;
  }
  state.CriticalError = InCriticalError();
  std::string why = ReentryViolation(r.AH, state);
  if (!why.empty()) machine_.ReportUnsupported("INT 21h AX=" + Hex(r.AX, 4) + " " + why);
}

void DosKernel::EnterDos() {
  Registers r = machine_.Regs();
  CheckReentry(r);
  calls_.push_back(DosCall{r, RaisesInDos(r.AH, options_.Major)});
  UpdateInDos();
  Dispatch(r);
}

void DosKernel::LeaveDos() {
  if (!calls_.empty()) calls_.pop_back();
  UpdateInDos();
}

void DosKernel::Complete(const Registers& r, Carry carry) {
  const DosCall& call = calls_.back();
  Registers now = r;
  now.SS = call.Entry.SS;
  now.SP = call.Entry.SP;
  now.CS = DosSegment;
  now.IP = exitPath_;
  if (options_.BiosCalls && call.Entry.AH == 0x40) {
    const OpenFile* file = files_.FileOf(call.Entry.BX);
    if (file != nullptr && file->Dev == Device::None) now.IP = diskExit_;
  }
  if (options_.BiosCalls && (call.Entry.AH == 0x2A || call.Entry.AH == 0x2C)) now.IP = clockExit_;
  now.Flags = machine_.Regs().Flags;
  machine_.SetRegs(now);
  if (carry != Carry::Keep) machine_.SetFrameFlag(FlagCarry, carry == Carry::Set);
}

void DosKernel::Fail(Registers r, uint16_t error) {
  SetExtendedError(error);
  r.AX = error;
  Complete(r, Carry::Set);
}

void DosKernel::SetZeroResult(bool zero) { machine_.SetFrameFlag(FlagZero, zero); }

void DosKernel::SetExtendedError(uint16_t error) {
  extendedError_ = error;
  errorClass_ = Classify(error, calls_.empty() ? 0 : calls_.back().Entry.AH);
}

void DosKernel::Unsupported(const Registers& r) { machine_.ReportUnsupported("INT 21h AX=" + Hex(r.AX, 4)); }

void DosKernel::Redispatch() {
  Registers entry = calls_.back().Entry;
  machine_.SetRegs(entry);
  Dispatch(entry);
}

// DOS leaves itself before INT 23h: InDOS is down while the handler runs.
void DosKernel::ControlC() {
  for (char c : std::string("^C\r\n")) screen_.Put(c);
  Registers entry = calls_.back().Entry;
  LowerInDosOfCurrentCall();
  machine_.SetRegs(entry);
  machine_.CallInterrupt(0x23, [this] {
    RaiseInDosOfCurrentCall();
    Redispatch();
  });
}

bool DosKernel::MayIssueIdle() const {
  return !calls_.empty() && IsConsoleFunction(calls_.back().Entry.AH) && !InCriticalError();
}

void DosKernel::IssueIdle(std::function<void()> then) {
  size_t at = calls_.size() - 1;
  calls_[at].Idle = true;
  machine_.CallInterrupt(0x28, [this, at, then] {
    if (at < calls_.size()) calls_[at].Idle = false;
    then();
  });
}

// Whether a call reaches drive C: itself (and so can meet a drive that is not ready).
bool DosKernel::TouchesDisk(const Registers& r) {
  auto onDriveC = [&](uint16_t segment, uint16_t offset) {
    DriveC::Path p = drive_.Resolve(machine_.ReadString(segment, offset), true);
    return p.Error == 0 && !p.Device;
  };
  auto fcbOnDriveC = [&] {
    uint16_t at = machine_.ReadByte(r.DS, r.DX) == 0xFF ? static_cast<uint16_t>(r.DX + 7) : r.DX;
    uint8_t drive = machine_.ReadByte(r.DS, at);
    return drive == 0 || drive == DriveCNumber + 1;
  };
  switch (r.AH) {
    case 0x0F: case 0x11: case 0x13: case 0x14: case 0x15: case 0x16: case 0x17:
    case 0x21: case 0x22: case 0x23: case 0x27: case 0x28:
      return fcbOnDriveC();
    case 0x36:
      return r.DL == 0 || r.DL == DriveCNumber + 1;
    case 0x39: case 0x3A: case 0x3B: case 0x3C: case 0x3D: case 0x41: case 0x43: case 0x4B:
    case 0x4E: case 0x56: case 0x5A: case 0x5B:
      return onDriveC(r.DS, r.DX);
    case 0x6C:
      return onDriveC(r.DS, r.SI);
    case 0x3F:
    case 0x40: {
      OpenFile* f = files_.FileOf(r.BX);
      return f != nullptr && f->Dev == Device::None;
    }
    default:
      return false;
  }
}

// A drive that is not ready: INT 24h on the caller's stack, with the
// caller's registers pushed beneath its frame as a real DOS leaves them.
// While the handler runs the critical-error byte is set and InDOS is not.
bool DosKernel::StartCriticalError(const Registers& r) {
  if (!drive_.NotReady() || !TouchesDisk(r) || !drive_.AccessFails()) return false;
  Machine& m = machine_;
  LowerInDosOfCurrentCall();
  m.WriteByte(DosSegment, criticalErrorOffset_, 1);
  for (uint16_t value : {r.ES, r.DS, r.BP, r.DI, r.SI, r.DX, r.CX, r.BX, r.AX}) m.Push(value);
  bool write = r.AH == 0x40 || r.AH == 0x15 || r.AH == 0x22 || r.AH == 0x28;
  Registers call = m.Regs();
  uint8_t allowed = options_.Major >= 3 ? options_.CriticalErrorAllowed : 0x00;  // DOS 2 knows no such bits
  call.AH = static_cast<uint8_t>(allowed | 0x06 | (write ? 0x01 : 0x00));  // data area of the disk
  call.AL = DriveCNumber;
  call.DI = CriticalDriveNotReady;
  SetExtendedError(ErrorFirstCritical + CriticalDriveNotReady);  // what 59h tells the handler
  call.BP = DosSegment;
  call.SI = BlockDeviceOffset;
  m.SetRegs(call);
  m.CallInterrupt(0x24, [this, r] {
    Registers after = machine_.Regs();
    uint8_t answer = after.AL;
    after.SP = static_cast<uint16_t>(after.SP + 18);
    machine_.SetRegs(after);
    machine_.WriteByte(DosSegment, criticalErrorOffset_, 0);
    RaiseInDosOfCurrentCall();
    FinishCriticalError(r, answer);
  });
  return true;
}

void DosKernel::FinishCriticalError(const Registers& r, uint8_t answer) {
  // DOS 2 cannot fail a call, but always retries and ignores.
  uint8_t allowed = options_.Major >= 3 ? options_.CriticalErrorAllowed : 0x30;
  if ((answer == 0 && (allowed & 0x20) == 0) || (answer == 1 && (allowed & 0x10) == 0)) answer = 3;
  if (answer == 3 && (allowed & 0x08) == 0) answer = 2;
  switch (answer) {
    case 0: {  // ignore: the call reports success
      Registers result = r;
      result.AX = 0;
      return Succeed(result);
    }
    case 1:
      return Redispatch();
    case 3:
      if (r.AH < 0x30) {
        Registers result = r;
        result.AL = 0xFF;
        return Complete(result);
      }
      return Fail(r, ErrorFailOnInt24);
    default:
      return processes_.Terminate(0, EndType::CriticalError, 0);
  }
}

void DosKernel::DefaultCriticalErrorHandler() {
  Registers r = machine_.Regs();
  criticalErrors_.push_back(CriticalErrorCall{r.AH, r.AL, r.DI});
  r.AL = options_.CriticalErrorAnswer;
  if (r.AL == 3 && options_.Major < 3) r.AL = 2;
  machine_.SetRegs(r);
}

// A blank disk: reads give zeros, writes are accepted and not kept.
void DosKernel::AbsoluteDisk(bool write) {
  Registers r = machine_.Regs();
  bool fail = r.AL != DriveCNumber || drive_.AccessFails();
  if (fail) {
    r.AX = r.AL != DriveCNumber ? 0x8101 : 0x8002;
    r.Flags |= FlagCarry;
  } else {
    uint16_t count = r.CX;
    FarPtr buffer = MakeFarPtr(r.DS, r.BX);
    if (r.CX == 0xFFFF) {  // a request packet: sector, count, buffer
      count = machine_.ReadWord(r.DS, static_cast<uint16_t>(r.BX + 4));
      buffer = machine_.ReadFarPtr(r.DS, static_cast<uint16_t>(r.BX + 6));
    }
    if (!write)
      for (uint32_t i = 0; i < static_cast<uint32_t>(count) * 512; ++i)
        machine_.WriteByte(buffer.Segment, static_cast<uint16_t>(buffer.Offset + i), 0);
    r.Flags = static_cast<uint16_t>(r.Flags & ~FlagCarry);
  }
  machine_.SetRegs(r);
}

// With BREAK ON, DOS looks for a waiting Ctrl-C before every function it
// serves on the disk stack; the console functions look for it themselves.
void DosKernel::Dispatch(Registers r, bool breakChecked) {
  uint8_t f = r.AH;
  if (f > LastDosFunction) {  // as DOS does: AL = 0, the caller's carry flag kept
    r.AL = 0;
    return Complete(r);
  }
  if (!breakChecked && breakChecking_ && RaisesInDos(f, options_.Major) && !UsesIoStack(f, options_.Major) &&
      f != 0x59) {
    return console_.CheckBreak([this, r] { Dispatch(r, true); });
  }
  if (StartCriticalError(r)) return;
  if (IsConsoleFunction(f)) return console_.Function(r);
  if (IsFcbFunction(f)) return fcb_.Function(r);
  switch (f) {
    case 0x00: return processes_.Terminate(0, EndType::Normal, 0);
    case 0x0D: return Complete(r);  // disk reset: nothing is cached
    case 0x0E: case 0x19: case 0x1B: case 0x1C: case 0x1F: case 0x32: case 0x36:
      return DriveFunction(r);
    case 0x18: case 0x1D: case 0x1E: case 0x20:  // CP/M placeholders
      r.AL = 0;
      return Complete(r);
    case 0x1A:
      dta_ = MakeFarPtr(r.DS, r.DX);
      return Complete(r);
    case 0x25:
      machine_.SetVector(r.AL, MakeFarPtr(r.DS, r.DX));
      return Complete(r);
    case 0x29: return fcb_.ParseName(r);
    case 0x2A: return Date(r, false);
    case 0x2B: return Date(r, true);
    case 0x2C: return Time(r, false);
    case 0x2D: return Time(r, true);
    case 0x2E:
      verify_ = r.AL != 0;
      return Complete(r);
    case 0x2F:
      r.ES = dta_.Segment;
      r.BX = dta_.Offset;
      return Complete(r);
    case 0x30: return GetVersion(r);
    case 0x31: return processes_.Terminate(r.AL, EndType::Resident, r.DX);
    case 0x33: return BreakState(r);
    case 0x34:
      r.ES = DosSegment;
      r.BX = inDosOffset_;
      return Complete(r);
    case 0x35: {
      FarPtr v = machine_.Vector(r.AL);
      r.ES = v.Segment;
      r.BX = v.Offset;
      return Complete(r);
    }
    case 0x37:  // switch character
      if (r.AL == 0x00) r.DL = '/';
      else if (r.AL != 0x01) r.AL = 0xFF;
      return Complete(r);
    case 0x38: return CountryInfo(r);
    case 0x39: return files_.MakeDirectory(r);
    case 0x3A: return files_.RemoveDirectory(r);
    case 0x3B: return files_.ChangeDirectory(r);
    case 0x3C: return files_.Create(r);
    case 0x3D: return files_.Open(r);
    case 0x3E: return files_.Close(r);
    case 0x3F: return files_.Read(r);
    case 0x40: return files_.Write(r);
    case 0x41: return files_.Delete(r);
    case 0x42: return files_.Seek(r);
    case 0x43: return files_.Attributes(r);
    case 0x44: return files_.Ioctl(r);
    case 0x45: return files_.Duplicate(r);
    case 0x46: return files_.ForceDuplicate(r);
    case 0x47: return files_.CurrentDirectory(r);
    case 0x48: {
      DosMemory::Result result = memory_.Allocate(r.BX, CurrentPsp());
      if (result.Error != 0) {
        r.BX = result.Largest;
        return Fail(r, result.Error);
      }
      r.AX = result.Segment;
      return Succeed(r);
    }
    case 0x49: {
      uint16_t error = memory_.Free(r.ES);
      return error != 0 ? Fail(r, error) : Succeed(r);
    }
    case 0x4A: {
      DosMemory::Result result = memory_.Resize(r.ES, r.BX);
      if (result.Error != 0) {
        r.BX = result.Largest;
        return Fail(r, result.Error);
      }
      return Succeed(r);
    }
    case 0x4B: return processes_.Execute(r);
    case 0x4C: return processes_.Terminate(r.AL, EndType::Normal, 0);
    case 0x4D: return processes_.ReturnCode(r);
    case 0x4E: return files_.FindFirst(r);
    case 0x4F: return files_.FindNext(r);
    case 0x50:
      SetCurrentPsp(r.BX);
      return Complete(r);
    case 0x51:
    case 0x62:
      r.BX = CurrentPsp();
      return Complete(r);
    case 0x54:
      r.AL = verify_ ? 1 : 0;
      return Complete(r);
    case 0x56: return files_.Rename(r);
    case 0x57: return files_.DateTime(r);
    case 0x58: return MemoryStrategy(r);
    case 0x59: return ExtendedError(r);
    case 0x5A: return files_.CreateTemporary(r);
    case 0x5B: return files_.CreateNew(r);
    case 0x5C: return files_.Lock(r);
    case 0x5D: {  // the server calls, from 3.10 on
      const bool served = options_.Major > 3 || (options_.Major == 3 && options_.Minor >= 10);
      if (r.AL == 0x0A && served) return SetExtendedErrorFrom(r);
      if (r.AL == 0x06) {  // the swappable data area: the critical-error byte, InDOS, and on
        if (!served || !options_.SwappableDataArea) return Fail(r, ErrorInvalidFunction);
        r.DS = DosSegment;
        r.SI = criticalErrorOffset_;
        r.CX = 0x80;  // swapped while in DOS
        r.DX = 0x1A;  // swapped always
        return options_.SwappableDataAreaCarryAsSent ? Complete(r) : Succeed(r);
      }
      break;
    }
    case 0x65: return ExtendedCountryInfo(r);
    case 0x66:
      if (r.AL == 0x01) {
        r.BX = 437;
        r.DX = 437;
        return Succeed(r);
      }
      if (r.AL == 0x02) return Succeed(r);
      break;
    case 0x68: return files_.Commit(r);
    case 0x6C: return files_.ExtendedOpen(r);
    default:
      break;
  }
  Unsupported(r);
  if (f < 0x2F) {  // functions of the first DOS answer AL = 0
    r.AL = 0;
    return Complete(r);
  }
  Fail(r, ErrorInvalidFunction);
}

void DosKernel::DriveFunction(Registers r) {
  bool isC = r.DL == 0 || r.DL == DriveCNumber + 1;
  switch (r.AH) {
    case 0x0E:  // select: only C: exists
      r.AL = LastDrive;
      return Complete(r);
    case 0x19:
      r.AL = DriveCNumber;
      return Complete(r);
    case 0x1B:
    case 0x1C:
      if (r.AH == 0x1C && !isC) {
        r.AL = 0xFF;
        return Complete(r);
      }
      r.AL = 8;
      r.CX = 512;
      r.DX = 0x7FF0;
      r.DS = DosSegment;
      r.BX = MediaByteOffset;
      return Complete(r);
    case 0x1F:
    case 0x32:
      if (r.AH == 0x32 && !isC) {
        r.AL = 0xFF;
        return Complete(r);
      }
      r.AL = 0;
      r.DS = DosSegment;
      r.BX = DpbOffset;
      return Complete(r);
    default:  // 36h free space
      if (!isC) {
        r.AX = 0xFFFF;
        return Complete(r);
      }
      r.AX = 8;
      r.BX = static_cast<uint16_t>(std::min<uint32_t>(drive_.Room() / (8 * 512), 0x4000));
      r.CX = 512;
      r.DX = 0x7FF0;
      return Complete(r);
  }
}

// BH: the OEM number, or from DOS 5 on with AL = 01h the version flags
// (not in ROM, not in the HMA); BL:CX: no user serial number.
void DosKernel::GetVersion(Registers r) {
  bool flags = r.AL == 0x01 && options_.Major >= 5;
  r.AL = options_.Major;
  r.AH = options_.Minor;
  r.BH = flags ? 0x00 : options_.Oem;
  r.BL = 0;
  r.CX = 0;
  Complete(r);
}

// 5800h-5803h: the allocation strategy and, from DOS 5 on, the link of
// upper memory into the memory chain, which fails where there is none.
// 5800h leaves the carry as it was sent, as some DOSes do: a program must
// not take a carry sent set for a failure.
void DosKernel::MemoryStrategy(Registers r) {
  const bool upperCalls = options_.Major >= 5;
  switch (r.AL) {
    case 0x00:
      r.AX = memory_.Strategy();
      return Complete(r);
    case 0x01:
      if ((r.BX > 2 && !upperCalls) || !memory_.SetStrategy(r.BX)) break;
      return Succeed(r);
    case 0x02:
      if (!upperCalls) return Fail(r, ErrorInvalidFunction);
      r.AL = memory_.UpperLinked() ? 1 : 0;
      return Succeed(r);
    case 0x03:
      if (!upperCalls || r.BX > 1 || !memory_.LinkUpper(r.BX == 1)) return Fail(r, ErrorInvalidFunction);
      return Succeed(r);
  }
  Unsupported(r);
  Fail(r, ErrorInvalidFunction);
}

void DosKernel::BreakState(Registers r) {
  switch (r.AL) {
    case 0x00:
      r.DL = breakChecking_ ? 1 : 0;
      break;
    case 0x01:
      breakChecking_ = r.DL != 0;
      break;
    case 0x02: {
      bool old = breakChecking_;
      breakChecking_ = r.DL != 0;
      r.DL = old ? 1 : 0;
      break;
    }
    case 0x05:  // boot drive
      r.DL = DriveCNumber + 1;
      break;
    case 0x06:  // true version
      if (options_.Major < 5) {
        r.AL = 0xFF;
        break;
      }
      r.BL = options_.Major;
      r.BH = options_.Minor;
      r.DX = 0;
      break;
    default:
      r.AL = 0xFF;
  }
  Complete(r);
}

void DosKernel::Date(Registers r, bool set) {
  if (set) {
    bool valid = r.CX >= 1980 && r.CX <= 2099 && r.DH >= 1 && r.DH <= 12 && r.DL >= 1 && r.DL <= 31;
    if (valid) bios_.SetToday(Bios::Date{r.CX, r.DH, r.DL});
    r.AL = valid ? 0x00 : 0xFF;
    return Complete(r);
  }
  Bios::Date d = bios_.Today();
  // Day of the week by Zeller's congruence (0 = Sunday).
  int y = d.Year;
  int mo = d.Month;
  if (mo < 3) {
    mo += 12;
    --y;
  }
  int h = (d.Day + 13 * (mo + 1) / 5 + y + y / 4 - y / 100 + y / 400) % 7;
  r.AL = static_cast<uint8_t>((h + 6) % 7);
  r.CX = d.Year;
  r.DH = d.Month;
  r.DL = d.Day;
  Complete(r);
}

void DosKernel::Time(Registers r, bool set) {
  if (set) {
    bool valid = r.CH < 24 && r.CL < 60 && r.DH < 60 && r.DL < 100;
    if (valid) {
      uint64_t centis = ((r.CH * 60u + r.CL) * 60u + r.DH) * 100u + r.DL;
      uint32_t ticks = static_cast<uint32_t>(centis * 182065 / 1000000);
      bios_.SetTickCount(ticks);
    }
    r.AL = valid ? 0x00 : 0xFF;
    return Complete(r);
  }
  uint64_t centis = static_cast<uint64_t>(bios_.TickCount()) * 1000000 / 182065;
  r.CH = static_cast<uint8_t>(centis / 360000);
  r.CL = static_cast<uint8_t>(centis / 6000 % 60);
  r.DH = static_cast<uint8_t>(centis / 100 % 60);
  r.DL = static_cast<uint8_t>(centis % 100);
  Complete(r);
}

void DosKernel::CountryInfo(Registers r) {
  if (r.AL != 0x00) {
    Unsupported(r);
    return Fail(r, ErrorInvalidFunction);
  }
  uint8_t info[34] = {0, 0, '$', 0, 0, 0, 0, ',', 0, '.', 0, '-', 0, ':', 0, 0, 2, 0};
  info[0x12] = static_cast<uint8_t>(CaseMapOffset);
  info[0x13] = static_cast<uint8_t>(CaseMapOffset >> 8);
  info[0x14] = static_cast<uint8_t>(DosSegment);
  info[0x15] = static_cast<uint8_t>(DosSegment >> 8);
  info[0x16] = ',';
  machine_.WriteBlock(r.DS, r.DX, info, sizeof info);
  r.AX = UnitedStates;
  r.BX = UnitedStates;
  Succeed(r);
}

// Reads the state without changing it; CL, DX, SI, BP and DS are lost.
void DosKernel::ExtendedError(Registers r) {
  r.AX = extendedError_;
  r.BH = errorClass_.Class;
  r.BL = errorClass_.Action;
  r.CH = errorClass_.Locus;
  r.ES = errorPointer_.Segment;
  r.DI = errorPointer_.Offset;
  r.CL = 0xE5;
  r.DX = r.SI = r.BP = 0xE5E5;
  r.DS = DosSegment;
  Complete(r);
}

// Function 5D0Ah: DS:DX points to the 11-word parameter list of the server
// calls; the next 59h gives its AX, BX, CX (locus in CH), DI and ES. As
// every server call it makes the list's PSP (+14h) the current one.
void DosKernel::SetExtendedErrorFrom(Registers r) {
  auto word = [&](uint16_t at) { return machine_.ReadWord(r.DS, static_cast<uint16_t>(r.DX + at)); };
  extendedError_ = word(0x00);
  errorClass_.Action = static_cast<uint8_t>(word(0x02));
  errorClass_.Class = static_cast<uint8_t>(word(0x02) >> 8);
  errorClass_.Locus = static_cast<uint8_t>(word(0x04) >> 8);
  errorPointer_ = MakeFarPtr(word(0x0E), word(0x0A));
  SetCurrentPsp(word(0x14));
  Complete(r);
}

void DosKernel::ExtendedCountryInfo(Registers r) {
  Machine& m = machine_;
  auto upper = [](uint8_t c) { return static_cast<uint8_t>(std::toupper(c)); };
  switch (r.AL) {
    case 0x01: {
      uint8_t info[41] = {1, 38, 0, 1, 0, 0xB5, 0x01};
      m.WriteBlock(r.ES, r.DI, info, std::min<size_t>(sizeof info, r.CX));
      r.CX = std::min<uint16_t>(41, r.CX);
      return Succeed(r);
    }
    case 0x02:
    case 0x04:
      m.WriteByte(r.ES, r.DI, r.AL);
      m.WriteFarPtr(r.ES, static_cast<uint16_t>(r.DI + 1), MakeFarPtr(DosSegment, UpperCaseTableOffset));
      r.CX = 5;
      return Succeed(r);
    case 0x20:
      r.DL = upper(r.DL);
      return Succeed(r);
    case 0x21:
    case 0x22:
      for (uint16_t i = 0; r.AL == 0x22 ? m.ReadByte(r.DS, static_cast<uint16_t>(r.DX + i)) != 0 : i < r.CX; ++i)
        m.WriteByte(r.DS, static_cast<uint16_t>(r.DX + i), upper(m.ReadByte(r.DS, static_cast<uint16_t>(r.DX + i))));
      return Succeed(r);
    default:
      Unsupported(r);
      Fail(r, ErrorInvalidFunction);
  }
}

}  // namespace testbed
