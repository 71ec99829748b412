// Small logs for the tests, written as the resident program writes them: a
// heading for the given columns, then the lines, each with CR LF.
#pragma once
#include <string>
#include <vector>

#include "expected_texts.h"
#include "log_parser.h"

namespace fixture {

constexpr Columns Numbers{.Interrupt = true, .Function = true};
constexpr Columns NoNumbers{};
constexpr Columns NumbersAndTime{.Interrupt = true, .Function = true, .Time = true};

inline std::string Log(const Columns& columns, const std::vector<std::string>& lines) {
  std::string log = expected::Box(TitleLine(columns));
  for (const std::string& line : lines) log += line + "\r\n";
  return log;
}

// A notice between its empty lines, as three lines of a log.
inline std::vector<std::string> Notice(const std::string& text) { return {"", std::string(20, ' ') + text, ""}; }

inline std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A line with a time column: fitted to 67 characters, then the time.
inline std::string Timed(std::string line, const std::string& time) {
  line.resize(67, ' ');
  return line + " " + time;
}

}  // namespace fixture
