// The emulated CPU and its memory: Unicorn in 16-bit mode, real-mode interrupt
// delivery through the vector table, traps into C++ services, the timer and
// keyboard interrupt lines, port I/O and instruction counting.
#pragma once
#include <stdint.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/far_memory.h"
#include "testbed/keyboard_controller.h"
#include "testbed/layout.h"
#include "testbed/pic.h"
#include "testbed/registers.h"
#include "testbed/speaker.h"

struct uc_struct;

namespace testbed {

enum class StopReason {
  None,
  ProgramEnded,        // a program ended (or stayed resident) with nobody waiting for it
  ForegroundReturned,  // an interrupt issued by the test came back
  LimitReached,        // the instruction budget of the run is spent
  Fault,               // the CPU could not go on (see FaultText)
};

class Machine {
 public:
  // timerPeriod: instructions between two timer requests (IRQ 0); 0 = no timer.
  explicit Machine(uint32_t timerPeriod);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // Memory. Offsets wrap inside their segment, as on the CPU.
  uint8_t* Memory() { return memory_.data(); }
  uint8_t ReadByte(uint16_t segment, uint16_t offset) const {
    return memory_[Linear(segment, offset)];
  }
  uint16_t ReadWord(uint16_t segment, uint16_t offset) const;
  uint32_t ReadDword(uint16_t segment, uint16_t offset) const;
  FarPtr ReadFarPtr(uint16_t segment, uint16_t offset) const;
  void WriteByte(uint16_t segment, uint16_t offset, uint8_t value);
  void WriteWord(uint16_t segment, uint16_t offset, uint16_t value);
  void WriteFarPtr(uint16_t segment, uint16_t offset, FarPtr value);
  void ReadBlock(uint16_t segment, uint16_t offset, void* out, size_t size) const;
  void WriteBlock(uint16_t segment, uint16_t offset, const void* data, size_t size);
  // A NUL-terminated string of at most maxLength characters.
  std::string ReadString(uint16_t segment, uint16_t offset, size_t maxLength = 255) const;
  // Unicorn keeps translated code: anything the host writes into memory that
  // may hold code must be announced, or old code would run. WriteBlock does
  // so; the byte and word writes of the services (data only) do not.
  void CodeChanged(uint32_t linear, uint32_t size);

  FarPtr Vector(uint8_t n) const { return ReadFarPtr(0, static_cast<uint16_t>(n * 4)); }
  void SetVector(uint8_t n, FarPtr handler) { WriteFarPtr(0, static_cast<uint16_t>(n * 4), handler); }

  // Registers, read and written while the CPU is stopped (in a trap or
  // between runs).
  Registers Regs() const;
  void SetRegs(const Registers& regs);
  void Jump(uint16_t segment, uint16_t offset);
  // Changes a flag in the FLAGS word an IRET at SS:SP will load (what a
  // service returns in CF or ZF).
  void SetFrameFlag(uint16_t flag, bool set);
  void Push(uint16_t value);
  uint16_t Pop();

  // As the INT instruction or the interrupt acknowledge does it: pushes
  // FLAGS, CS and IP, clears IF and TF, continues at the vector.
  void EnterInterrupt(uint8_t n);
  // A service calls interrupt n in guest code (with the registers as they
  // are now) and continues in `then` when it returns.
  void CallInterrupt(uint8_t n, std::function<void()> then);
  size_t ContinuationDepth() const { return continuations_.size(); }
  void DropContinuations(size_t depth) { continuations_.resize(depth); }

  // A trap: when the CPU reaches segment:offset, the handler runs instead
  // of the instruction there (a NOP). The handler may change registers and
  // memory and continue elsewhere with Jump; if it leaves CS:IP at the trap,
  // the NOP executes and the code after it runs.
  void AddTrap(uint16_t segment, uint16_t offset, std::function<void()> handler);

  // Stops the timer (0) or starts it again with a period, from now on.
  void SetTimerPeriod(uint32_t period) {
    timerPeriod_ = period;
    nextTimer_ = time_ + period;
  }

  Pic& Interrupts() { return pic_; }
  KeyboardController& Keyboard() { return keyboard_; }
  const Speaker& SpeakerRecorder() const { return speaker_; }

  // Runs from the current CS:IP until a trap handler calls Stop, the
  // budget of instructions is spent, or the CPU faults.
  StopReason Run(uint64_t budget);
  void Stop(StopReason reason) { stop_ = reason; }
  const std::string& FaultText() const { return fault_; }

  // Time in instructions: executed ones plus those a HLT waited for.
  uint64_t Time() const { return time_; }
  uint64_t Executed() const { return executed_; }
  uint64_t ExecutedIn(uint16_t segment) const { return segmentCounts_[segment]; }
  uint64_t TimerInterrupts() const { return timerInterrupts_; }

  // Calls of services the machine does not provide, for tests to assert on.
  void ReportUnsupported(const std::string& what);
  const std::vector<std::string>& Unsupported() const { return unsupported_; }

  // Hooks called by Unicorn.
  void OnCode(uint32_t address);
  void OnBlock();
  void OnInterrupt(uint32_t intNo);
  uint32_t OnPortIn(uint32_t port);
  void OnPortOut(uint32_t port, uint32_t value);

 private:
  struct Continuation {
    std::function<void()> Then;
    uint16_t SS = 0;
    uint16_t SP = 0;
  };

  uint32_t CurrentPc() const;
  bool IsTrapAddress(uint32_t address) const;
  void CheckDevices();
  void RaiseDueRequests();
  bool InInterruptShadow() const;
  void HandleHalt();
  void ResumeFromCall();
  void Uncount();
  void StopAt(uint32_t address);
  void RepairIp();
  static constexpr uint32_t NoStop = 0xFFFFFFFFu;

  uc_struct* uc_ = nullptr;
  std::vector<uint8_t> memory_;
  std::map<uint32_t, std::function<void()>> traps_;
  std::vector<Continuation> continuations_;
  uint16_t resumeOffset_ = 0;

  Pic pic_;
  Pic slavePic_;  // answers its ports; no device here raises its lines
  KeyboardController keyboard_;
  Speaker speaker_;
  uint32_t timerPeriod_ = 0;
  uint64_t nextTimer_ = 0;

  uint64_t time_ = 0;
  uint64_t executed_ = 0;
  std::vector<uint64_t> segmentCounts_;
  uint64_t timerInterrupts_ = 0;
  uint64_t limit_ = 0;
  uint64_t nextCheck_ = 0;
  uint32_t previousPc_ = 0;
  uint32_t currentAddress_ = 0;  // of the instruction being checked
  uint32_t stoppedAt_ = NoStop;
  uint16_t currentCs_ = 0;

  uint32_t pendingTrap_ = 0;
  uint32_t skipTrap_ = 0;
  int pendingIrq_ = -1;
  StopReason stop_ = StopReason::None;
  std::string fault_;
  std::vector<std::string> unsupported_;
};

}  // namespace testbed
