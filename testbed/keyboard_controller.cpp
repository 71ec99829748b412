// The keyboard controller.
#include "testbed/keyboard_controller.h"

namespace testbed {

bool KeyboardController::LoadNext() {
  // While the buffer is full, later keys wait in queue_.
  if (outputFull_ || queue_.empty()) return false;
  current_ = queue_.front();
  queue_.pop_front();
  outputFull_ = true;
  return true;
}

uint8_t KeyboardController::ReadData() {
  outputFull_ = false;
  // current_ outlives the read, so reading again repeats the scan code.
  return current_.Scan;
}

}  // namespace testbed
