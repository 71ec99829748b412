// Counting the calls of a log.
#include "summary.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>

#include "call_line.h"
#include "cp437.h"
#include "names.h"

namespace {

// Counts calls and failures per interrupt, function number and operation, adds up lost lines and
// measures the time covered, then renders the result as text or JSON. Summarize makes one pass in
// log order, which matters twice: a notice of repeated lines belongs to the call before it, and
// SpanCounter detects midnight by comparing neighbouring times. With names on, a generic operation
// that has a known name is counted under that name, so calls that differ only in AL can share a
// row.
std::string OperationName(const CallLine& call, bool names) {
  if (names)
    if (const auto generic = ReadGenericOperation(call.Operation))
      if (const auto name = InterruptFunctionName(generic->Interrupt, generic->Ax)) return std::string(*name);
  return call.Operation;
}

// Seconds since an arbitrary start: "hh:mm:ss.cc", and "mm/dd/yy" when shown.
double Seconds(const LogRecord& record) {
  unsigned h = 0, m = 0, s = 0, c = 0;
  // Parts that cannot be read stay 0. "01:02:03.50" gives 3723.5.
  std::sscanf(record.Time.c_str(), "%u:%u:%u.%u", &h, &m, &s, &c);
  double seconds = h * 3600.0 + m * 60.0 + s + c / 100.0;
  unsigned month = 0, day = 0, year = 0;
  if (std::sscanf(record.Date.c_str(), "%u/%u/%u", &month, &day, &year) == 3) {
    // Days from a civil date; two-digit years from 1980 on.
    const int y = static_cast<int>(year < 80 ? 2000 + year : 1900 + year) - (month <= 2 ? 1 : 0);
    // The year is counted from March, so a leap day comes last and the month lengths follow one
    // formula: 03/01 is day 0, 01/01 is day 306. 12/31/99 and 01/01/00 both fall in the year 1999
    // counted this way, on days 305 and 306, one day apart.
    const int era = y / 400, yoe = y - era * 400;
    const int doy = (153 * (static_cast<int>(month) + (month > 2 ? -3 : 9)) + 2) / 5 + static_cast<int>(day) - 1;
    seconds += (era * 146097.0 + yoe * 365 + yoe / 4 - yoe / 100 + doy) * 86400.0;
  }
  return seconds;
}

std::string Stamp(const LogRecord& record) {
  return record.Date.empty() ? record.Time : record.Date + " " + record.Time;
}

// The span of the timed lines; without a date column, a time earlier than
// the one before is taken to be on the next day.
class SpanCounter {
 public:
  // Expects records in log order and keeps pointers to them, so they must outlive the counter.
  void Add(const LogRecord& record) {
    if (record.Time.empty()) return;
    double now = Seconds(record) + days_ * 86400.0;
    // 23:59:50 followed by 00:00:10 compares 10 with 86390, so a day is added and the span is 20
    // seconds. days_ stays raised for the lines that follow.
    if (record.Date.empty() && last_ && now < lastSeconds_) {
      ++days_;
      now += 86400.0;
    }
    if (!first_) {
      first_ = &record;
      firstSeconds_ = now;
    }
    last_ = &record;
    lastSeconds_ = now;
  }
  std::optional<TimeSpan> Span() const {
    if (!first_) return std::nullopt;
    return TimeSpan{Stamp(*first_), Stamp(*last_), lastSeconds_ - firstSeconds_};
  }

 private:
  const LogRecord* first_ = nullptr;
  const LogRecord* last_ = nullptr;
  double firstSeconds_ = 0, lastSeconds_ = 0;
  int days_ = 0;
};

}  // namespace

Summary Summarize(const std::vector<LogRecord>& records, bool names) {
  using Key = std::tuple<uint8_t, int, std::string>;
  std::map<Key, std::size_t> index;  // into counts, which keep the order of first appearance
  std::vector<std::pair<uint8_t, FunctionCount>> counts;
  Summary summary;
  SpanCounter span;
  // An index into counts, since a pointer would not survive its growth; SIZE_MAX means no call has
  // been seen yet.
  std::size_t lastCall = SIZE_MAX;
  bool lastFailed = false;
  for (const LogRecord& record : records) {
    if (record.Kind == LineKind::Notice) {
      if (record.Notice == NoticeKind::BufferFull) summary.LostBufferFull += record.Count;
      if (record.Notice == NoticeKind::WriteFailed) summary.LostWriteFailed += record.Count;
      if (record.Notice == NoticeKind::Repeated && lastCall != SIZE_MAX) {
        // The call line itself is already counted, so a notice of 5 repeats brings it to 6. The
        // repeats share that line's result, failed or not.
        counts[lastCall].second.Calls += record.Count;
        if (lastFailed) counts[lastCall].second.Failed += record.Count;
      }
      continue;
    }
    if (record.Kind != LineKind::Call) continue;
    const CallLine call = ReadCall(record);
    const std::string operation = OperationName(call, names);
    // -1 stands for a call without a function number and cannot clash with one that has 00h to
    // FFh.
    const Key key{call.Interrupt, call.Function ? *call.Function : -1, operation};
    // counts.size() is the position a new entry will get, so the push_back for an added key has to
    // follow before counts changes otherwise.
    const auto [at, added] = index.try_emplace(key, counts.size());
    if (added) counts.push_back({call.Interrupt, FunctionCount{call.Function, operation}});
    FunctionCount& count = counts[at->second].second;
    ++count.Calls;
    if (call.Failed) ++count.Failed;
    lastCall = at->second;
    lastFailed = call.Failed;
    span.Add(record);
  }
  // By interrupt, then most calls first; the stable sort leaves ties in order of first appearance.
  // The positions in index and lastCall no longer hold after this.
  std::stable_sort(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.second.Calls > b.second.Calls;
  });
  for (const auto& [interrupt, count] : counts) {
    // Comparing with the last table is enough because the sort has put each interrupt's rows
    // together.
    if (summary.Tables.empty() || summary.Tables.back().Interrupt != interrupt) summary.Tables.push_back({interrupt, {}});
    summary.Tables.back().Functions.push_back(count);
  }
  summary.Span = span.Span();
  return summary;
}

// Operation texts keep the log's code page here; main converts the whole result to UTF-8.
std::string SummaryText(const Summary& summary) {
  std::string out;
  char line[128];
  for (const InterruptTable& table : summary.Tables) {
    out += "INT " + Hex2(table.Interrupt) + "h\n";
    out += "    calls   failed  fn  operation\n";
    uint64_t calls = 0, failed = 0;
    for (const FunctionCount& f : table.Functions) {
      // The string from Hex2 is a temporary that lives until the end of this statement, long
      // enough for snprintf to read it.
      std::snprintf(line, sizeof line, "%9llu %8llu  %-2s  %s\n", static_cast<unsigned long long>(f.Calls),
                    static_cast<unsigned long long>(f.Failed), f.Function ? Hex2(*f.Function).c_str() : "",
                    f.Operation.c_str());
      out += line;
      calls += f.Calls;
      failed += f.Failed;
    }
    std::snprintf(line, sizeof line, "--------- --------\n%9llu %8llu      total\n\n", static_cast<unsigned long long>(calls),
                  static_cast<unsigned long long>(failed));
    out += line;
  }
  std::snprintf(line, sizeof line, "lost lines: %llu (buffer full %llu, log file write failed %llu)\n",
                static_cast<unsigned long long>(summary.LostBufferFull + summary.LostWriteFailed),
                static_cast<unsigned long long>(summary.LostBufferFull),
                static_cast<unsigned long long>(summary.LostWriteFailed));
  out += line;
  if (summary.Span) {
    std::snprintf(line, sizeof line, "time: %s to %s (%.2f s)\n", summary.Span->First.c_str(), summary.Span->Last.c_str(),
                  summary.Span->Seconds);
    out += line;
  }
  return out;
}

// Operations are converted to UTF-8 here, as the JSON library needs valid UTF-8 to write them out.
// A call without a function number gets null.
nlohmann::json SummaryJson(const Summary& summary) {
  nlohmann::json tables = nlohmann::json::array();
  for (const InterruptTable& table : summary.Tables) {
    nlohmann::json functions = nlohmann::json::array();
    for (const FunctionCount& f : table.Functions)
      functions.push_back({{"function", f.Function ? nlohmann::json(*f.Function) : nlohmann::json()},
                           {"operation", Cp437ToUtf8(f.Operation)},
                           {"calls", f.Calls},
                           {"failed", f.Failed}});
    tables.push_back({{"interrupt", table.Interrupt}, {"functions", functions}});
  }
  nlohmann::json out = {{"interrupts", tables},
                        {"lost", {{"buffer_full", summary.LostBufferFull}, {"write_failed", summary.LostWriteFailed}}}};
  // Without timed lines the "span" key is left out altogether.
  if (summary.Span)
    out["span"] = {{"first", summary.Span->First}, {"last", summary.Span->Last}, {"seconds", summary.Span->Seconds}};
  return out;
}
