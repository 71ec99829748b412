// The resident manager's cost on the paths every interrupt of the machine
// passes: instructions executed in the guest TSR's segment, nothing pending.
#include "figures.h"

#include <cstdlib>
#include <iostream>

#include "testbed/testbed.h"

namespace {

using testbed::Ending;
using testbed::Testbed;

struct Installed {
  Testbed Machine;
  uint16_t Segment = 0;
  uint16_t Paragraphs = 0;

  Installed() {
    testbed::RunResult run = Machine.Run(MANAGER_COM);
    if (run.End != Ending::Resident) {
      std::cerr << "bench: the guest TSR did not stay resident\n";
      std::exit(1);
    }
    Segment = run.Psp;
    Paragraphs = run.ResidentParagraphs;
  }

  template <typename Action>
  uint64_t Count(Action action) {
    const uint64_t before = Machine.InstructionsIn(Segment);
    action();
    return Machine.InstructionsIn(Segment) - before;
  }

  uint64_t Call(uint8_t n, uint16_t ax) {
    return Count([&] {
      RegisterFrame regs{};
      regs.AX = ax;
      Machine.Interrupt(n, regs);
    });
  }
};

}  // namespace

void ManagerFigures() {
  Installed tsr;
  Figure("int13-wrapper-instructions", tsr.Call(0x13, 0x0000));
  constexpr unsigned Ticks = 100;
  const uint64_t ticks = tsr.Count([&] { tsr.Machine.Idle(Ticks); });
  Figure("timer-tick-idle-instructions", ticks / Ticks);
  Figure("int28-idle-instructions", tsr.Call(0x28, 0x0000));
  Figure("int16-idle-instructions", tsr.Call(0x16, 0x0100));
  // A key press that is no hotkey: one tick with the key, less one without.
  const uint64_t tick = tsr.Count([&] { tsr.Machine.Idle(1); });
  const uint64_t withKey = tsr.Count([&] {
    tsr.Machine.PressKey(0x1E, 'a');
    tsr.Machine.Idle(1);
  });
  Figure("key-not-hotkey-instructions", withKey - tick);
  Figure("guest-tsr-resident-bytes", tsr.Paragraphs * 16u);
}
