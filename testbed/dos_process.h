// Programs: PSPs, loading and running a .COM (function 4Bh 00h and the
// test's own runs), ending (00h, 4Ch, INT 20h), staying resident (31h,
// INT 27h), the return code (4Dh) and the current PSP (50h, 51h, 62h).
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "platform/far_memory.h"
#include "testbed/registers.h"

namespace testbed {

class DosKernel;

// How a program's run ended, as 4Dh reports it in AH.
enum class EndType : uint8_t { Normal = 0, ControlC = 1, CriticalError = 2, Resident = 3 };

// The end of a program that nobody inside the machine waited for.
struct ProgramEnd {
  bool Ended = false;
  uint16_t Psp = 0;
  uint8_t ExitCode = 0;
  EndType Type = EndType::Normal;
  uint16_t ResidentParagraphs = 0;
};

class Processes {
 public:
  explicit Processes(DosKernel& dos) : dos_(dos) {}

  // The PSP in which the test itself runs as the foreground program.
  void CreateForeground();
  uint16_t ForegroundPsp() const { return foreground_; }

  // Loads a .COM of drive C: as a child of the current PSP and sets the CPU
  // to start it; error is 0 or a DOS error code.
  uint16_t StartFromTest(const std::string& dosPath, const std::string& tail);
  ProgramEnd TakeEnd();
  bool EndPending() const { return end_.Ended; }

  void Execute(Registers r);                       // 4Bh
  void Terminate(uint8_t code, EndType type, uint16_t keepParagraphs);
  void ReturnCode(Registers r);                    // 4Dh

 private:
  struct Exec {
    uint16_t Child = 0;
    uint16_t Parent = 0;
    FarPtr ParentDta{0, 0};
    size_t CallDepth = 0;
    size_t ContinuationDepth = 0;
    bool FromTest = false;
  };
  void EndRunAt(FarPtr terminateAddress);
  uint16_t Load(const std::string& dosPath, const std::string& tail, uint16_t environment, uint16_t& psp);
  uint16_t CopyEnvironment(uint16_t from, const std::string& programPath, uint16_t owner, uint16_t& error);
  void BuildPsp(uint16_t psp, uint16_t top, uint16_t environment, const std::string& tail);

  DosKernel& dos_;
  uint16_t foreground_ = 0;
  std::vector<Exec> running_;
  uint16_t returnCode_ = 0;
  ProgramEnd end_{};
};

}  // namespace testbed
