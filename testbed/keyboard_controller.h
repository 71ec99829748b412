// The keyboard controller: a queue of typed scan codes, one at a time in its
// output buffer (port 60h), each raising IRQ 1.
#pragma once
#include <stdint.h>

#include <deque>

namespace testbed {

// One key event as the keyboard sends it. Ascii is what the BIOS stores with
// a make code in the key buffer (the test says which character the key means).
struct KeyEvent {
  uint8_t Scan = 0;
  uint8_t Ascii = 0;
};

class KeyboardController {
 public:
  void Enqueue(KeyEvent key) { queue_.push_back(key); }
  bool Pending() const { return !queue_.empty(); }

  // Moves the next key into the output buffer when it is free; true when the
  // controller should raise IRQ 1 for it.
  bool LoadNext();

  uint8_t ReadData();  // port 60h: the scan code; frees the output buffer
  uint8_t Status() const { return outputFull_ ? 0x1D : 0x1C; }  // port 64h
  uint8_t CurrentAscii() const { return current_.Ascii; }
  // Port 61h bit 7 pulsed high: the older way to acknowledge a key.
  void Acknowledge() { outputFull_ = false; }

 private:
  std::deque<KeyEvent> queue_;
  KeyEvent current_{};
  bool outputFull_ = false;
};

}  // namespace testbed
