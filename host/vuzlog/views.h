// The plain and grep views: lines of the log as they are, or as JSON objects,
// one a line; and reading a log that grows.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "log_parser.h"

struct ViewOptions {
  bool Json = false;
  bool Names = false;
};

// One record as the plain view shows it: the UTF-8 line with CR LF, or a
// JSON object and LF.
std::string ShowRecord(const LogRecord& record, const ViewOptions& options);
nlohmann::json RecordJson(const LogRecord& record, bool names);

struct GrepFilter {
  std::vector<uint8_t> Functions;   // any of them; empty: every function
  std::vector<uint8_t> Interrupts;  // any of them; empty: every interrupt
  bool FailedOnly = false;
};

// The call lines that match, each with the notice of its folded repeats, and
// the headings; `matches` counts the call lines.
std::vector<const LogRecord*> Grep(const std::vector<LogRecord>& records, const GrepFilter& filter,
                                   std::size_t& matches);

// Reads the file as the resident copy appends to it, and hands on every line
// once it is complete; starts again from the top when the file is cleared
// (shorter than what was read). Returns only on an error, which it throws.
void FollowLog(const std::string& path, const std::function<void(const LogRecord&)>& show,
               unsigned pollMilliseconds = 200);
