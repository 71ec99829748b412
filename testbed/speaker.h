// The speaker recorder: every write to port 61h and to timer channel 2
// (ports 42h, 43h), stamped with the machine's time in instructions.
#pragma once
#include <stdint.h>

#include <vector>

namespace testbed {

struct SpeakerEvent {
  uint64_t Time = 0;
  uint16_t Port = 0;
  uint8_t Value = 0;
};

// A span in which the speaker was driven by timer 2 (port 61h bits 0 and 1
// both set) with one divisor; a tone with a new divisor starts a new span.
struct Tone {
  uint16_t Divisor = 0;
  uint64_t Start = 0;
  uint64_t End = 0;
};

class Speaker {
 public:
  void Write(uint64_t time, uint16_t port, uint8_t value);
  uint8_t Port61() const { return port61_; }
  const std::vector<SpeakerEvent>& Events() const { return events_; }
  std::vector<Tone> Tones() const;

 private:
  std::vector<SpeakerEvent> events_;
  uint8_t port61_ = 0;
};

}  // namespace testbed
