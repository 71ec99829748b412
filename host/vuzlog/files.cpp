// Following paths and handles through a log.
#include "files.h"

#include <charconv>
#include <cstdio>
#include <map>

#include "call_line.h"
#include "cp437.h"
#include "names.h"

namespace {

// Builds the list of paths a log mentions and renders it as text or JSON. ListFiles sends each
// call through ReadCall into a FileList, which sorts it by DOS function, cuts the path and result
// out of the Information text and counts like actions together. The list carries state from call
// to call: which path a handle stands for, the last search pattern, and the actions of the latest
// call, which a repeat notice raises again. Records therefore have to be fed in log order.
constexpr std::string_view Arrow = " -> ";

std::string Trimmed(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  return std::string(text.substr(begin, text.find_last_not_of(' ') + 1 - begin));
}

// A leading "[attrib] " of the create and find calls, or "-> [attrib] " of 43h.
std::string_view WithoutAttributes(std::string_view text) {
  if (text.starts_with("-> ")) text.remove_prefix(3);
  // The bracket holds exactly six characters, so "] " must stand at positions 7 and 8; a path that
  // merely begins with a bracket is kept whole.
  if (text.size() >= 9 && text[0] == '[' && text[7] == ']' && text[8] == ' ') text.remove_prefix(9);
  return text;
}

// Reads the decimal number behind the first place where the lead stands. Case counts: "Handle "
// does not match inside "new handle 7", which lets AddHandleUse read both numbers from one text.
std::optional<unsigned> NumberAfter(std::string_view text, std::string_view lead) {
  const std::size_t at = text.find(lead);
  if (at == std::string_view::npos) return std::nullopt;
  unsigned value = 0;
  const char* digits = text.data() + at + lead.size();
  const auto [end, ec] = std::from_chars(digits, text.data() + text.size(), value);
  if (ec != std::errc() || end == digits) return std::nullopt;
  return value;
}

// "PATH -> RESULT": the path and the result.
std::pair<std::string, std::string> PathAndResult(std::string_view text) {
  const std::size_t arrow = text.find(Arrow);
  if (arrow == std::string_view::npos) return {Trimmed(text), ""};
  return {Trimmed(text.substr(0, arrow)), Trimmed(text.substr(arrow + Arrow.size()))};
}

// "NAME.EXT (result)" or "NAME.EXT, more": an FCB call's file name.
std::pair<std::string, std::string> FcbNameAndResult(std::string_view text) {
  // The earliest separator ends the name. A separator that is missing gives npos, which is larger
  // than the text's size, so with none at all the whole text is the name. "A.TXT (ok)" gives
  // "A.TXT" and "(ok)", since only a comma or an arrow is taken off the result.
  const std::size_t end = std::min({text.find(" ("), text.find(", "), text.find(Arrow), text.size()});
  std::string_view rest = text.substr(end);
  for (const std::string_view lead : {std::string_view(", "), Arrow})
    if (rest.starts_with(lead)) rest.remove_prefix(lead.size());
  return {Trimmed(text.substr(0, end)), Trimmed(rest)};
}

enum class Kind { None, Path, NewHandle, HandleUse, Close, Duplicate, Redirect, Rename, FindNext, Fcb, FcbRename };

// Sorts DOS functions by how their Information text is laid out and what they do to the handle
// table. A function not listed here leaves no trace in the files view.
Kind KindOf(uint8_t function) {
  switch (function) {
    case 0x39: case 0x3A: case 0x3B: case 0x41: case 0x43: case 0x4E:
      return Kind::Path;
    case 0x3C: case 0x3D: case 0x5A: case 0x5B:
      return Kind::NewHandle;
    case 0x3F: case 0x40: case 0x42: case 0x57: case 0x5C: case 0x68:
      return Kind::HandleUse;
    case 0x3E:
      return Kind::Close;
    case 0x45:
      return Kind::Duplicate;
    case 0x46:
      return Kind::Redirect;
    case 0x56:
      return Kind::Rename;
    case 0x4F:
      return Kind::FindNext;
    case 0x0F: case 0x10: case 0x11: case 0x12: case 0x13: case 0x14: case 0x15: case 0x16:
    case 0x21: case 0x22: case 0x23: case 0x24:
      return Kind::Fcb;
    case 0x17:
      return Kind::FcbRename;
    default:
      return Kind::None;
  }
}

// Collects entries while walking through the log. Entries and actions are referred to by index,
// not by pointer, because both vectors grow as calls are added.
class FileList {
 public:
  void Add(const CallLine& call) {
    if (call.Interrupt != 0x21 || !call.Function) return;
    const std::string_view info = call.Information;
    switch (KindOf(*call.Function)) {
      case Kind::None:
        return;
      case Kind::Path:
        return AddPath(call, PathAndResult(WithoutAttributes(info)));
      case Kind::NewHandle:
        return AddNewHandle(call, PathAndResult(WithoutAttributes(info)));
      case Kind::HandleUse:
      case Kind::Close:
      case Kind::Duplicate:
        return AddHandleUse(call);
      case Kind::Redirect:
        return AddRedirect(call);
      case Kind::Rename:
        return AddRename(call, PathAndResult);
      case Kind::FindNext:
        // A find-next call is counted against the pattern of the latest 4Eh call; before the first
        // such call there is nothing to count it against and it is dropped.
        if (lastPattern_) Record(*lastPattern_, call, PathAndResult(info).second);
        return;
      case Kind::Fcb: {
        const auto [name, result] = FcbNameAndResult(info);
        return Record(name, call, result);
      }
      case Kind::FcbRename:
        return AddRename(call, FcbNameAndResult);
    }
  }

  // A folded run repeats the action last recorded, on every path it went to.
  void Repeat(uint64_t count) {
    // A rename has two pairs here, so a notice of 3 more times brings a new action from 1 to 4
    // under the old name and the new one alike.
    for (const auto& [entry, action] : lastActions_) entries_[entry].Actions[action].Count += count;
  }

  // Callable on an rvalue only, because it moves the entries out and leaves the list spent.
  std::vector<FileEntry> Entries() && { return std::move(entries_); }

  // Has to run before each Add. Otherwise a repeat notice would also raise the actions of earlier
  // calls; after a call that recorded nothing it now raises none.
  void EndLine() { lastActions_.clear(); }

 private:
  using Splitter = std::pair<std::string, std::string> (*)(std::string_view);

  void AddPath(const CallLine& call, const std::pair<std::string, std::string>& pathAndResult) {
    if (*call.Function == 0x4E) lastPattern_ = pathAndResult.first;
    Record(pathAndResult.first, call, pathAndResult.second);
  }

  // An open or create: the handle stands for the path (for 5Ah the name DOS
  // made) until it is closed.
  void AddNewHandle(const CallLine& call, std::pair<std::string, std::string> pathAndResult) {
    auto& [path, result] = pathAndResult;
    // A failed call opens nothing, so no handle is taken from its result and the table stays as it
    // was.
    const auto handle = call.Failed ? std::nullopt : NumberAfter(result, "Handle ");
    const std::size_t made = result.find(", ");
    // For a result "Handle 5, C:\TMP\AB12" the path becomes C:\TMP\AB12. This has to come before
    // the handle is stored and the action recorded, as both use the final name.
    if (handle && made != std::string::npos) path = result.substr(made + 2);
    if (handle) handles_[*handle] = path;
    Record(path, call, result, handle);
  }

  // "Handle N, ...": a read, write, seek, close or duplicate of a handle.
  void AddHandleUse(const CallLine& call) {
    const std::string_view info = call.Information;
    const auto handle = NumberAfter(info, "Handle ");
    if (!handle) return;
    const std::string path = PathOf(*handle);
    const std::size_t arrow = info.find(Arrow);
    // Only a failed call keeps its result text. Successful ones get an empty result, so uses of a
    // handle that differ only in their details add up to one action.
    std::string result = call.Failed && arrow != std::string_view::npos ? Trimmed(info.substr(arrow + Arrow.size())) : "";
    const auto copy = NumberAfter(info, "new handle ");
    if (copy) {
      // The duplicate gets its own copy of the path, so closing either handle leaves the other one
      // known.
      handles_[*copy] = path;
      result = "new handle " + std::to_string(*copy);
    }
    Record(path, call, result, copy);
    // A handle whose close failed still stands for its path. After a successful close the number
    // is unknown again until another call gives it out.
    if (KindOf(*call.Function) == Kind::Close && !call.Failed) handles_.erase(*handle);
  }

  // "Redirect handle C to handle B": C stands for B's path from now on.
  void AddRedirect(const CallLine& call) {
    const std::string_view info = call.Information;
    // In "Redirect handle 1 to handle 5" second is 1 and first is 5: the call is recorded on the
    // path of 5, and 1 takes that path over if the call succeeded.
    const auto second = NumberAfter(info, "Redirect handle ");
    const auto first = NumberAfter(info, " to handle ");
    if (!second || !first) return;
    const std::string path = PathOf(*first);
    if (!call.Failed) handles_[*second] = path;
    Record(path, call, PathAndResult(info).second);
  }

  // "OLD as NEW[ -> result]": recorded on both names.
  void AddRename(const CallLine& call, Splitter split) {
    const std::string_view info = call.Information;
    const std::size_t as = info.find(" as ");
    if (as == std::string_view::npos) return;
    // The caller passes the splitter because handle and FCB renames write their results
    // differently. "A.TXT as B.TXT -> successful" becomes "as B.TXT: successful" under A.TXT and
    // "from A.TXT: successful" under B.TXT.
    const auto [to, result] = split(info.substr(as + 4));
    const std::string from = Trimmed(info.substr(0, as));
    const std::string outcome = result.empty() ? "" : ": " + result;
    Record(from, call, "as " + to + outcome);
    Record(to, call, "from " + from + outcome);
  }

  std::string PathOf(unsigned handle) const {
    const auto found = handles_.find(handle);
    return found != handles_.end() ? found->second : "(handle " + std::to_string(handle) + ")";
  }

  void Record(const std::string& path, const CallLine& call, const std::string& result,
              std::optional<unsigned> handle = std::nullopt) {
    // The size of entries_ is the index the new entry is about to get; for a path already known
    // try_emplace keeps the old index.
    const auto [at, added] = byPath_.try_emplace(path, entries_.size());
    if (added) entries_.push_back({path, {}});
    std::vector<FileAction>& actions = entries_[at->second].Actions;
    std::size_t action = 0;
    // Operation, result and handle must all agree, so opens of one path that gave handles 5 and 6
    // stay two actions.
    while (action != actions.size() && !(actions[action].Operation == call.Operation && actions[action].Result == result &&
                                         actions[action].Handle == handle))
      ++action;
    // A new action starts with count 0, as the line after it counts the present call for new and
    // known actions alike.
    if (action == actions.size())
      actions.push_back({call.Function, call.Operation, result, handle, call.Failed ? ErrorCode(call.Information) : std::nullopt, 0});
    ++actions[action].Count;
    lastActions_.push_back({at->second, action});
  }

  std::vector<FileEntry> entries_;
  // Path to index in entries_. Paths are compared as written, so a different case makes a
  // different entry.
  std::map<std::string, std::size_t> byPath_;
  std::map<unsigned, std::string> handles_;
  std::optional<std::string> lastPattern_;
  std::vector<std::pair<std::size_t, std::size_t>> lastActions_;  // entry, action
};

}  // namespace

std::vector<FileEntry> ListFiles(const std::vector<LogRecord>& records) {
  FileList list;
  for (const LogRecord& record : records) {
    // The notice belongs to the call before it. Records that are not calls do not clear the last
    // actions, so other lines may stand between the two.
    if (record.Kind == LineKind::Notice && record.Notice == NoticeKind::Repeated) list.Repeat(record.Count);
    if (record.Kind != LineKind::Call) continue;
    list.EndLine();
    list.Add(ReadCall(record));
  }
  return std::move(list).Entries();
}

std::string FilesText(const std::vector<FileEntry>& files, bool names) {
  std::string out;
  char line[256];
  for (const FileEntry& file : files) {
    out += file.Path + "\n";
    for (const FileAction& a : file.Actions) {
      std::string result = a.Result;
      if (names && a.Error)
        if (const auto name = ErrorName(*a.Error)) result += " (" + std::string(*name) + ")";
      // The string from Hex2 is a temporary that lives to the end of this statement, long enough
      // for its c_str(). A row is cut at 255 characters by the buffer; the path above it is not.
      std::snprintf(line, sizeof line, "%9llu  %-2s  %-19s %s", static_cast<unsigned long long>(a.Count),
                    a.Function ? Hex2(*a.Function).c_str() : "", a.Operation.c_str(), result.c_str());
      out += line;
      out.erase(out.find_last_not_of(' ') + 1);  // no blanks after an empty result
      out += '\n';
    }
  }
  return out;
}

nlohmann::json FilesJson(const std::vector<FileEntry>& files) {
  nlohmann::json out = nlohmann::json::array();
  // An unset value becomes JSON null, which keeps a missing handle or error apart from the number
  // 0.
  auto optional = [](const std::optional<unsigned>& v) { return v ? nlohmann::json(*v) : nlohmann::json(); };
  for (const FileEntry& file : files) {
    nlohmann::json actions = nlohmann::json::array();
    for (const FileAction& a : file.Actions)
      actions.push_back({{"function", a.Function ? nlohmann::json(*a.Function) : nlohmann::json()},
                         {"operation", Cp437ToUtf8(a.Operation)},
                         {"result", Cp437ToUtf8(a.Result)},
                         {"handle", optional(a.Handle)},
                         {"error", optional(a.Error)},
                         {"count", a.Count}});
    out.push_back({{"path", Cp437ToUtf8(file.Path)}, {"actions", actions}});
  }
  return out;
}
