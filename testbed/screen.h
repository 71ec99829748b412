// What the machine showed on its console: every character written through
// INT 10h teletype or DOS console output, in order, control characters kept.
#pragma once
#include <string>

namespace testbed {

class Screen {
 public:
  void Put(char c) { text_ += c; }
  const std::string& Text() const { return text_; }
  void Clear() { text_.clear(); }

 private:
  std::string text_;
};

}  // namespace testbed
