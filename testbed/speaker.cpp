// The speaker recorder and its reading as tones.
#include "testbed/speaker.h"

namespace testbed {

void Speaker::Write(uint64_t time, uint16_t port, uint8_t value) {
  if (port == 0x61) port61_ = value;
  events_.push_back(SpeakerEvent{time, port, value});
}

std::vector<Tone> Speaker::Tones() const {
  std::vector<Tone> tones;
  uint16_t divisor = 0;
  bool lowByteNext = true;
  bool on = false;
  bool fresh = false;  // the current tone has not had a divisor of its own yet
  auto close = [&](uint64_t time) {
    if (on) tones.back().End = time;
    on = false;
  };
  auto open = [&](uint64_t time) {
    tones.push_back(Tone{divisor, time, time});
    on = true;
    fresh = true;
  };
  for (const SpeakerEvent& e : events_) {
    if (e.Port == 0x43) {
      if ((e.Value & 0xC0) == 0x80) lowByteNext = true;  // channel 2 reprogrammed
    } else if (e.Port == 0x42) {
      divisor = lowByteNext ? static_cast<uint16_t>((divisor & 0xFF00) | e.Value)
                            : static_cast<uint16_t>((divisor & 0x00FF) | (e.Value << 8));
      if (!lowByteNext && on) {
        if (fresh) {  // gate opened first, divisor programmed just after
          tones.back().Divisor = divisor;
          fresh = false;
        } else {  // the pitch changes while the speaker sounds
          close(e.Time);
          open(e.Time);
          fresh = false;
        }
      }
      lowByteNext = !lowByteNext;
    } else {
      bool sounding = (e.Value & 3) == 3;
      if (sounding && !on) open(e.Time);
      if (!sounding) close(e.Time);
    }
  }
  return tones;
}

}  // namespace testbed
