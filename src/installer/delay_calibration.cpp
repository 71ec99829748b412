// The delay loop measured against the BIOS tick.
#include "installer/delay_calibration.h"

#include "capture/signals.h"
#include "platform/cpu.h"
#include "platform/data_areas.h"

namespace {

constexpr FarPtr BdaTicks = BdaAddress(BdaField::TimerTicks);
constexpr uint16_t CalibrationLimit = 50000;
constexpr uint8_t MsPerTick = 55;

}  // namespace

void CalibrateDelay() {
  EnableInterrupts();
  const uint16_t tick = PeekWord(BdaTicks);
  while (PeekWord(BdaTicks) == tick) {  // to the start of a tick
  }
  LoopsPerMs = static_cast<uint16_t>(CountUntilChange(BdaTicks, CalibrationLimit) / MsPerTick);
}
