// The DOS: its segment (InDOS, critical-error byte, device headers, entry
// code), the INT 21h dispatcher, the system functions and the interrupts
// 20h, 22h-28h of the DOS.
#pragma once
#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

#include "testbed/bios.h"
#include "testbed/data_areas.h"
#include "testbed/dos_console.h"
#include "testbed/dos_drive.h"
#include "testbed/dos_errors.h"
#include "testbed/dos_fcb.h"
#include "testbed/dos_files.h"
#include "testbed/dos_memory.h"
#include "testbed/dos_process.h"
#include "testbed/machine.h"
#include "testbed/screen.h"
#include "testbed/xms_driver.h"

namespace testbed {

struct DosOptions {
  uint8_t Major = 5;
  uint8_t Minor = 0;
  // DOS 3.00 came in two layouts: InDOS at offset 019Ch with the
  // critical-error byte before it, or the critical-error byte at InDOS - 01AAh.
  bool Dos300CriticalErrorBelow = false;
  // From 3.10 on DOS reports its swappable data area (5D06h), which starts
  // with the critical-error byte; false: a DOS that does not.
  bool SwappableDataArea = true;
  // 5D06h leaves the carry as it was sent (as DOSBox does), instead of clearing it.
  bool SwappableDataAreaCarryAsSent = false;
  // Iterations of a delay loop that every INT 21h call spends with InDOS
  // raised and interrupts enabled, as a real DOS spends time in its services.
  uint16_t ServiceLoops = 8;
  // The answer of the DOS's own INT 24h handler: 0 ignore, 1 retry, 2 abort, 3 fail.
  uint8_t CriticalErrorAnswer = 3;
  // The answers DOS 3.0 and later allow in AH of a critical error (08h
  // fail, 10h retry, 20h ignore). An answer not allowed becomes Fail, and a
  // Fail not allowed becomes Abort.
  uint8_t CriticalErrorAllowed = 0x38;
  // The OEM number 30h reports in BH: which maker's DOS this is.
  uint8_t Oem = 0xFF;
  // Paragraphs of upper memory that DOS 5 and later link into the memory
  // chain on request (5803h); 0: none, as without a UMB provider.
  uint16_t UpperMemoryParagraphs = 0;
  // Paragraphs of the one upper memory block an XMS driver hands out, which
  // DOS does not know of; 0: no XMS driver.
  uint16_t XmsUpperParagraphs = 0;
  // Handle writes (40h) to a file reach the disk through INT 13h and the date and
  // time (2Ah, 2Ch) come from INT 1Ah, through the vectors, as a real DOS's
  // drivers do it; otherwise the DOS serves them without the BIOS.
  bool BiosCalls = false;
};

// One call to the DOS's INT 21h entry that has not returned yet.
struct DosCall {
  Registers Entry;
  bool RaisedInDos = false;
  bool Idle = false;  // a console function waiting for a key, inside the INT 28h it issued
};

// What the DOS's own INT 24h handler was asked.
struct CriticalErrorCall {
  uint8_t AH = 0;
  uint8_t AL = 0;
  uint16_t DI = 0;
};

class DosKernel {
 public:
  DosKernel(Machine& machine, Bios& bios, Screen& screen, const DosOptions& options,
            const std::string& driveCFolder);

  Machine& Pc() { return machine_; }     // memory, registers and ports
  Bios& Firmware() { return bios_; }     // the BIOS services
  Screen& Console() { return screen_; }
  const DosOptions& Options() const { return options_; }
  DosMemory& Memory() { return memory_; }
  const XmsDriver& Xms() const { return xms_; }
  Processes& Process() { return processes_; }
  DriveC& Drive() { return drive_; }
  DosFiles& Files() { return files_; }
  DosFcb& Fcbs() { return fcb_; }
  DosConsoleIo& ConsoleIo() { return console_; }

  FarPtr InDosAddress() const { return MakeFarPtr(DosSegment, inDosOffset_); }
  FarPtr CriticalErrorAddress() const { return MakeFarPtr(DosSegment, criticalErrorOffset_); }
  bool InCriticalError() const { return machine_.ReadByte(DosSegment, criticalErrorOffset_) != 0; }
  uint8_t InDos() const { return machine_.ReadByte(DosSegment, inDosOffset_); }
  // From 3.10 on DOS keeps the current PSP in its swappable data area, 10h
  // in, where a resident program may read it without a call.
  bool KeepsPspInSwappableArea() const { return options_.Major > 3 || (options_.Major == 3 && options_.Minor >= 10); }
  uint16_t CurrentPsp() const {
    return KeepsPspInSwappableArea() ? machine_.ReadWord(DosSegment, static_cast<uint16_t>(criticalErrorOffset_ + 0x10))
                                     : currentPsp_;
  }
  void SetCurrentPsp(uint16_t psp) {
    currentPsp_ = psp;
    if (KeepsPspInSwappableArea()) machine_.WriteWord(DosSegment, static_cast<uint16_t>(criticalErrorOffset_ + 0x10), psp);
  }
  // The DOS's INT 22h: the terminate address of the programs the test runs.
  FarPtr RunEndAddress() const { return MakeFarPtr(DosSegment, runEnd_); }
  FarPtr Dta() const { return dta_; }
  void SetDta(FarPtr dta) { dta_ = dta; }
  const std::vector<CriticalErrorCall>& CriticalErrors() const { return criticalErrors_; }
  // Date and time as DOS stores them in directory entries.
  uint16_t FileDate() const;
  uint16_t FileTime() const;

  // Ends the INT 21h call being served: the registers of r (general and
  // segment registers) go back to the caller; CF is cleared, set or kept.
  enum class Carry { Keep, Clear, Set };
  void Complete(const Registers& r, Carry carry = Carry::Keep);
  void Succeed(const Registers& r) { Complete(r, Carry::Clear); }
  void Fail(Registers r, uint16_t error);
  void SetZeroResult(bool zero);
  void SetExtendedError(uint16_t error);
  const DosCall& CurrentCall() const { return calls_.back(); }
  size_t CallDepth() const { return calls_.size(); }
  void DropCalls(size_t depth);
  void LowerInDosOfCurrentCall();
  // Serves the current call again from its entry registers (after a retry
  // answer or a Ctrl-C that the program's handler let pass).
  void Redispatch();
  // Ctrl-C seen by a console function: INT 23h, then the call again or the
  // end of the program.
  void ControlC();
  // A console function waiting for a key: whether it issues INT 28h (not
  // during a critical error), and issuing it, then going on with `then`.
  bool MayIssueIdle() const;
  void IssueIdle(std::function<void()> then);
  void Unsupported(const Registers& r);

 private:
  void BuildDosSegment();
  void PlaceInDos();
  void EnterDos();
  void CheckReentry(const Registers& r);
  void RaiseInDosOfCurrentCall();
  void LeaveDos();
  void UpdateInDos();
  void Dispatch(Registers r, bool breakChecked = false);
  bool TouchesDisk(const Registers& r);
  bool StartCriticalError(const Registers& r);
  void FinishCriticalError(const Registers& r, uint8_t answer);
  void DefaultCriticalErrorHandler();
  void AbsoluteDisk(bool write);

  void GetVersion(Registers r);
  void BreakState(Registers r);
  void MemoryStrategy(Registers r);
  void CountryInfo(Registers r);
  void ExtendedError(Registers r);
  void ExtendedCountryInfo(Registers r);
  void Date(Registers r, bool set);
  void Time(Registers r, bool set);
  void DriveFunction(Registers r);
  void SetExtendedErrorFrom(Registers r);

  static constexpr uint16_t ConDeviceOffset = 0x0020;
  static constexpr uint16_t BlockDeviceOffset = 0x0040;

  Machine& machine_;
  Bios& bios_;
  Screen& screen_;
  DosOptions options_;
  DosMemory memory_;
  XmsDriver xms_;
  DriveC drive_;
  DosFiles files_;
  DosFcb fcb_;
  DosConsoleIo console_;
  Processes processes_;

  uint16_t inDosOffset_ = 0;
  uint16_t criticalErrorOffset_ = 0;
  uint16_t exitPath_ = 0;
  uint16_t diskExit_ = 0;   // exitPath_ after INT 13h write of a sector (BiosCalls)
  uint16_t clockExit_ = 0;  // exitPath_ after INT 1Ah read of the ticks (BiosCalls)
  uint16_t runEnd_ = 0;
  std::vector<DosCall> calls_;
  uint16_t currentPsp_ = 0;
  FarPtr dta_{0, 0};
  bool breakChecking_ = false;
  bool verify_ = false;
  uint16_t extendedError_ = 0;
  ErrorClassification errorClass_{};
  FarPtr errorPointer_{0, 0};  // ES:DI of 59h
  std::vector<CriticalErrorCall> criticalErrors_;
};

}  // namespace testbed
