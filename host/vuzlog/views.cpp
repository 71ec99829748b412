// Showing lines of a log.
#include "views.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include "call_line.h"
#include "cp437.h"
#include "names.h"

namespace {

// Indexed by the numeric value of LineKind, and NoticeNames by that of NoticeKind, so the strings
// must stay in the order of those enums.
constexpr const char* KindNames[] = {"empty", "top_border", "box", "bottom_border", "notice", "call"};
constexpr const char* NoticeNames[] = {"repeated", "buffer_full", "write_failed"};

// An empty list lets everything through, even a missing value. A list with entries rejects a
// missing value, so a call with no function number fails any function filter.
bool Contains(const std::vector<uint8_t>& list, std::optional<uint8_t> value) {
  return list.empty() || (value && std::find(list.begin(), list.end(), *value) != list.end());
}

bool Matches(const LogRecord& record, const GrepFilter& filter) {
  const CallLine call = ReadCall(record);
  return Contains(filter.Interrupts, call.Interrupt) && Contains(filter.Functions, call.Function) &&
         (!filter.FailedOnly || call.Failed);
}

bool IsHeading(LineKind kind) {
  return kind == LineKind::TopBorder || kind == LineKind::BoxText || kind == LineKind::BottomBorder;
}

}  // namespace

// Every record gets line, kind and text. Notices add their two fields, and only calls go past the
// early return to the parsed ones.
nlohmann::json RecordJson(const LogRecord& record, bool names) {
  nlohmann::json out = {{"line", record.LineNumber},
                        {"kind", KindNames[static_cast<int>(record.Kind)]},
                        {"text", Cp437ToUtf8(names ? LineWithNames(record) : FormatRecord(record))}};
  if (record.Kind == LineKind::Notice) {
    out["notice"] = NoticeNames[static_cast<int>(record.Notice)];
    out["count"] = record.Count;
  }
  if (record.Kind != LineKind::Call) return out;
  const CallLine call = ReadCall(record);
  out["interrupt"] = call.Interrupt;
  // A call without a function number still has the key, with null as its value.
  out["function"] = call.Function ? nlohmann::json(*call.Function) : nlohmann::json();
  out["operation"] = Cp437ToUtf8(call.Operation);
  out["information"] = Cp437ToUtf8(call.Information);
  out["failed"] = call.Failed;
  // The error number appears whenever the information column yields one; its name needs both
  // `names` and a known code.
  if (const auto code = ErrorCode(call.Information)) {
    out["error"] = *code;
    if (const auto name = ErrorName(*code); names && name) out["error_name"] = *name;
  }
  if (const auto generic = ReadGenericOperation(call.Operation); names && generic)
    if (const auto name = InterruptFunctionName(generic->Interrupt, generic->Ax)) out["name"] = *name;
  // Columns that are empty in the record leave their key out instead of giving an empty string.
  if (!record.Time.empty()) out["time"] = record.Time;
  if (!record.Date.empty()) out["date"] = record.Date;
  if (!record.Caller.empty()) out["caller"] = record.Caller;
  if (!record.Program.empty()) out["program"] = record.Program;
  return out;
}

std::string ShowRecord(const LogRecord& record, const ViewOptions& options) {
  if (options.Json) return RecordJson(record, options.Names).dump() + "\n";
  return Cp437ToUtf8(options.Names ? LineWithNames(record) : FormatRecord(record)) + "\r\n";
}

// Works in two passes: the first marks calls, headings and repeat notices, the second adds empty
// lines beside them. The result points into `records`, which must outlive it unchanged.
std::vector<const LogRecord*> Grep(const std::vector<LogRecord>& records, const GrepFilter& filter,
                                   std::size_t& matches) {
  std::vector<bool> keep(records.size(), false);
  matches = 0;
  bool lastCallKept = false;
  for (std::size_t i = 0; i != records.size(); ++i) {
    const LogRecord& record = records[i];
    if (record.Kind == LineKind::Call) {
      lastCallKept = Matches(record, filter);
      if (lastCallKept) ++matches;
      keep[i] = lastCallKept;
    } else if (IsHeading(record.Kind)) {
      // Headings stay whatever the filter says, and leave lastCallKept as it was.
      keep[i] = true;
    } else if (record.Kind == LineKind::Notice && record.Notice == NoticeKind::Repeated && lastCallKept) {
      keep[i] = true;
    }
  }
  // The empty lines a kept heading or notice stands between.
  std::vector<const LogRecord*> kept;
  // Needs the finished marks, since it looks one line ahead as well as back. Empty lines are never
  // marked themselves, so of three in a row after a heading only the first is kept, unless another
  // heading or kept notice follows.
  for (std::size_t i = 0; i != records.size(); ++i) {
    const bool besideKept = (i > 0 && keep[i - 1] && records[i - 1].Kind != LineKind::Call) ||
                            (i + 1 < records.size() && keep[i + 1] && records[i + 1].Kind != LineKind::Call);
    if (keep[i] || (records[i].Kind == LineKind::Empty && besideKept)) kept.push_back(&records[i]);
  }
  return kept;
}

namespace {

constexpr std::size_t KnownTail = 256;  // bytes before the end of what was read, to tell a rewritten file by

// The range is half open: 100 to 356 gives 256 bytes. `to` must not be below `from`, as the
// difference becomes an unsigned length.
std::string ReadRange(std::ifstream& file, std::streamoff from, std::streamoff to) {
  std::string bytes(static_cast<std::size_t>(to - from), '\0');
  file.seekg(from);
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

}  // namespace

void FollowLog(const std::string& path, const std::function<void(const LogRecord&)>& show, unsigned pollMilliseconds) {
  LogParser parser;
  std::string pending;  // the start of a line not yet complete
  std::string tail;     // the last bytes read
  std::streamoff read = 0;
  for (;;) {
    // Opened anew each round and closed before the sleep. If it cannot be opened, the state stays
    // as it is and the next round tries again.
    std::ifstream file(path, std::ios::binary);
    if (file) {
      file.seekg(0, std::ios::end);
      const std::streamoff size = file.tellg();
      const auto known = static_cast<std::streamoff>(tail.size());
      // Cleared (and perhaps grown again since): a new log from its heading on.
      if (size < read || ReadRange(file, read - known, read) != tail) {
        parser = LogParser();
        // Half a line from the old contents would otherwise be joined to the first line of the
        // new.
        pending.clear();
        read = 0;
      }
      const std::string chunk = ReadRange(file, read, size);
      // Set to the size measured above, so bytes appended since then are left for the next round.
      read = size;
      // With 256 bytes held and 100 new ones, the cut starts at 356 - 256 = 100; while the sum is
      // 256 or less, everything stays.
      tail = (tail + chunk).substr((tail + chunk).size() - std::min<std::size_t>(KnownTail, tail.size() + chunk.size()));
      pending += chunk;
      const std::size_t start = ParseCompleteLines(parser, pending, [&](LogRecord&& record) { show(record); });
      // Drops what the parser consumed; an unfinished last line waits here for its remaining
      // bytes.
      pending.erase(0, start);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(pollMilliseconds));
  }
}
