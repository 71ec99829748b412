// Writes the results of the shared case tables as the host computes them,
// byte for byte as the 16-bit cross-check program writes its own.
#include <cstdio>

#include "cases/case_runner.h"
#include "platform/host/host_machine.h"
#include "test_clock.h"

int main() {
  Host.Interrupt = AnswerTestClock;
  Host.FarCall = AnswerTestCall;
  WriteCaseResults([](const char* chars, uint16_t count) { std::fwrite(chars, 1, count, stdout); },
                   MakeFarPtr(0x2345, 0x0100));
  return 0;
}
