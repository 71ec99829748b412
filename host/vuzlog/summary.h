// The summary view: calls and failed calls per function, one table per
// interrupt, the lines the log says were lost and the time it covers.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "log_parser.h"

struct FunctionCount {
  std::optional<uint8_t> Function;
  std::string Operation;
  uint64_t Calls = 0;
  uint64_t Failed = 0;
};

struct InterruptTable {
  uint8_t Interrupt = 0;
  std::vector<FunctionCount> Functions;  // most calls first
};

struct TimeSpan {
  std::string First, Last;  // time, and date when shown, of the first and last call
  double Seconds = 0;
};

struct Summary {
  std::vector<InterruptTable> Tables;  // by interrupt number
  uint64_t LostBufferFull = 0;
  uint64_t LostWriteFailed = 0;
  std::optional<TimeSpan> Span;        // when the time column is on
};

// `names`: generic operations by their function's name.
Summary Summarize(const std::vector<LogRecord>& records, bool names);
std::string SummaryText(const Summary& summary);
nlohmann::json SummaryJson(const Summary& summary);
