// The tone generator (timer channel 2 on the speaker), the calibrated busy
// delay, and the four signals.
#include "capture/signals.h"

#include "platform/cpu.h"
#include "platform/far_memory.h"

extern "C" {
constinit uint16_t LoopsPerMs = 0;
}

namespace {

constexpr uint16_t SpeakerPort = 0x61;
constexpr uint16_t TimerCommand = 0x43;
constexpr uint16_t Timer2 = 0x42;
constexpr uint32_t TimerHz = 1193180;
constexpr FarPtr SteadyWord = MakeFarPtr(0x0000, 0x0000);  // never changes

struct Note {
  uint16_t Hz;  // 0: a pause
  uint16_t Ms;
};

void Play(const Note* note, const Note* end) {
  for (; note != end; ++note) {
    if (note->Hz != 0) {
      Tone(note->Hz, note->Ms);
    } else {
      DelayMs(note->Ms);
    }
  }
}

// k x 200 Hz, 30 ms each, from k = first on by step.
[[gnu::noinline]] void Steps(int first, int step) {
  for (int k = first; k >= 2 && k <= 12; k += step) Tone(static_cast<uint16_t>(k * 200), 30);
}

}  // namespace

uint16_t CountUntilChange(FarPtr word, uint16_t limit) {
  const uint16_t start = PeekWord(word);
  uint16_t count = 0;
  do {
    ++count;
  } while (count != limit && PeekWord(word) == start);
  return count;
}

void SpeakerOn(uint16_t frequencyHz) {
  const uint16_t divisor = static_cast<uint16_t>(TimerHz / frequencyHz);
  OutByte(SpeakerPort, static_cast<uint8_t>(InByte(SpeakerPort) | 0x03));
  OutByte(TimerCommand, 0xB6);
  OutByte(Timer2, static_cast<uint8_t>(divisor));
  OutByte(Timer2, static_cast<uint8_t>(divisor >> 8));
}

void SpeakerOff() { OutByte(SpeakerPort, static_cast<uint8_t>(InByte(SpeakerPort) & 0xFC)); }

void DelayMs(uint16_t milliseconds) {
  for (; milliseconds != 0; --milliseconds) CountUntilChange(SteadyWord, LoopsPerMs);
}

void Tone(uint16_t frequencyHz, uint16_t milliseconds) {
  SpeakerOn(frequencyHz);
  DelayMs(milliseconds);
  SpeakerOff();
}

void RisingTones() { Steps(2, 1); }

void FallingTones() { Steps(12, -1); }

namespace {

// A low tone and a fast sweep.
[[gnu::noinline]] void LowToneAndSweep() {
  SpeakerOn(100);
  DelayMs(100);
  for (uint16_t k = 10; k <= 20; ++k) {
    SpeakerOn(static_cast<uint16_t>(k * 100));
    DelayMs(10);
  }
}

}  // namespace

// Twice a low tone and a fast sweep, with no silence before the end.
void ClearTones() {
  LowToneAndSweep();
  LowToneAndSweep();
  SpeakerOff();
}

void UnloadMelody() {
  static constexpr Note Melody[] = {{400, 150}, {0, 50}, {400, 50}, {0, 50}, {550, 700}, {0, 50},
                                    {400, 150}, {0, 50}, {550, 50}, {0, 50}, {700, 700}};
  Play(Melody, Melody + sizeof Melody / sizeof Melody[0]);
}
