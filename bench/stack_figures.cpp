// Stack peaks: how deep the 16-bit code goes on its stacks, from painted
// stacks on the testbed.
#include "figures.h"

#include <cstdlib>
#include <iostream>

#include "testbed/testbed.h"

namespace {

using testbed::Ending;
using testbed::StackArea;
using testbed::Testbed;

constexpr uint64_t CrossCheckLimit = 4000000000u;

}  // namespace

// The log-line core, the names and the decoders, as the shared case tables
// run them in XCHECK.COM on its own stack at the top of its segment.
void LogLineStackFigure() {
  Testbed probe;
  const uint16_t psp = probe.Run(XCHECK_COM, "", CrossCheckLimit).Psp;  // the same on every run
  const uint16_t end = probe.LastProgram().Symbol("_end")->Offset;       // the stack lies above
  Testbed bed;
  const StackArea area{MakeFarPtr(psp, end), static_cast<uint16_t>(0xFFFE - end)};
  bed.PaintStack(area);
  const testbed::RunResult run = bed.Run(XCHECK_COM, "", CrossCheckLimit);
  if (run.End != Ending::Exited || run.Psp != psp) {
    std::cerr << "bench: XCHECK.COM did not run as expected\n";
    std::exit(1);
  }
  Figure("log-line-stack-peak-bytes", bed.StackHighWater(area));
}
