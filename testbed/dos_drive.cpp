// Drive C: over a host folder.
#include "testbed/dos_drive.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace testbed {
namespace {

// DOS error numbers that Resolve puts in Path::Error and ChangeDirectory returns; zero there means
// success.
constexpr uint16_t ErrorFileNotFound = 0x02;
constexpr uint16_t ErrorPathNotFound = 0x03;

bool ValidCharacter(char c, bool wildcards) {
  if (static_cast<unsigned char>(c) < 0x20) return false;
  if (c == '?' || c == '*') return wildcards;
  // A space is refused as well, so names that reach the 8.3 form never contain the padding
  // character of a NameTemplate.
  return std::string("\"/\\[]:|<>+=;,").find(c) == std::string::npos && c != ' ';
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// One path component made 8.3: upper case, name and extension cut to length.
bool NormaliseComponent(const std::string& raw, bool wildcards, std::string& out) {
  if (raw == "." || raw == "..") {
    out = raw;
    return true;
  }
  std::string name = Upper(raw);
  size_t dot = name.find('.');
  std::string base = name.substr(0, dot);
  std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  // Refuses a leading dot (".TXT" leaves no base) and a second dot ("A.B.C" leaves the extension
  // "B.C").
  if (base.empty() || ext.find('.') != std::string::npos) return false;
  // Checked before the cut to length, so a bad character past the eighth position still makes the
  // whole name invalid.
  for (char c : base + ext)
    if (!ValidCharacter(c, wildcards)) return false;
  base = base.substr(0, 8);
  ext = ext.substr(0, 3);
  // "longfilename.text" comes out as "LONGFILE.TEX", and "README." loses its dot.
  out = ext.empty() ? base : base + "." + ext;
  return true;
}

// The extension is ignored, so "NUL.TXT" counts as a device too. The comparison is exact, so the
// name must already be in upper case.
bool IsDeviceName(const std::string& name) {
  std::string base = name.substr(0, name.find('.'));
  static const char* const Devices[] = {"CON", "NUL", "PRN", "AUX", "LPT1", "LPT2", "COM1", "COM2", "CLOCK$"};
  return std::any_of(std::begin(Devices), std::end(Devices), [&](const char* d) { return base == d; });
}

}  // namespace

NameTemplate ToTemplate(const std::string& name) {
  if (name == "." || name == "..") return (name + "           ").substr(0, 11);
  size_t dot = name.find('.');
  std::string base = name.substr(0, dot);
  std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  auto field = [](const std::string& part, size_t width) {
    std::string out;
    for (char c : part) {
      if (out.size() == width) break;
      if (c == '*') {
        out.append(width - out.size(), '?');
        break;
      }
      out += c;
    }
    out.append(width - out.size(), ' ');
    return out;
  };
  return field(base, 8) + field(ext, 3);
}

std::string FromTemplate(const NameTemplate& entry) {
  std::string base = entry.substr(0, 8);
  std::string ext = entry.substr(8, 3);
  // In an all-blank field find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole
  // field is erased.
  base.erase(base.find_last_not_of(' ') + 1);
  ext.erase(ext.find_last_not_of(' ') + 1);
  return ext.empty() ? base : base + "." + ext;
}

bool Matches(const NameTemplate& pattern, const NameTemplate& entry) {
  for (size_t i = 0; i < 11; ++i)
    if (pattern[i] != '?' && pattern[i] != entry[i]) return false;
  return true;
}

DriveC::DriveC(std::filesystem::path folder, std::function<uint32_t()> now)
    : folder_(std::move(folder)), now_(std::move(now)) {}

// Expects a full path as Resolve builds it, beginning with "C:\"; the first three characters are
// skipped unchecked. The root itself yields the folder unchanged.
std::filesystem::path DriveC::HostOf(const std::string& dos) const {
  std::filesystem::path host = folder_;
  size_t at = 3;  // past "C:\"
  while (at < dos.size()) {
    size_t next = dos.find('\\', at);
    if (next == std::string::npos) next = dos.size();
    host /= dos.substr(at, next - at);
    at = next + 1;
  }
  return host;
}

// Turns a DOS path into its absolute form by stacking components: the current directory first if
// the path is relative, then the given ones, with ".." popping one. The directory part must exist,
// but the last component need not, so callers can resolve a name they are about to create.
DriveC::Path DriveC::Resolve(const std::string& dosPath, bool wildcards) const {
  Path result;
  std::string path = dosPath;
  std::replace(path.begin(), path.end(), '/', '\\');
  if (path.size() >= 2 && path[1] == ':') {
    if (std::toupper(static_cast<unsigned char>(path[0])) != 'C') {
      result.Error = ErrorPathNotFound;
      return result;
    }
    // Only the drive prefix goes, so "C:FOO" is still relative to the current directory.
    path = path.substr(2);
  }
  if (path.empty()) {
    result.Error = ErrorFileNotFound;
    return result;
  }
  std::vector<std::string> parts;
  if (path[0] != '\\' && !cwd_.empty()) {
    // The bound is inclusive so that the last component is taken too: for "A\B" the passes start
    // at 0 and 2, and the next start, 4, ends the loop.
    for (size_t at = 0; at <= cwd_.size();) {
      size_t next = cwd_.find('\\', at);
      if (next == std::string::npos) next = cwd_.size();
      parts.push_back(cwd_.substr(at, next - at));
      at = next + 1;
    }
  }
  std::vector<std::string> given;
  for (size_t at = 0; at <= path.size();) {
    size_t next = path.find('\\', at);
    if (next == std::string::npos) next = path.size();
    given.push_back(path.substr(at, next - at));
    at = next + 1;
  }
  for (size_t i = 0; i < given.size(); ++i) {
    const std::string& raw = given[i];
    if (raw.empty()) {
      // "\A\" splits into an empty part, "A" and another empty part; the outer two are harmless,
      // while a doubled backslash in the middle is an error.
      if (i == 0 || i + 1 == given.size()) continue;  // leading or trailing backslash
      result.Error = ErrorPathNotFound;
      return result;
    }
    bool last = i + 1 == given.size();
    std::string part;
    // Wildcards are accepted in the last component only.
    if (!NormaliseComponent(raw, wildcards && last, part)) {
      result.Error = last ? ErrorFileNotFound : ErrorPathNotFound;
      return result;
    }
    if (part == ".") continue;
    if (part == "..") {
      if (parts.empty()) {
        result.Error = ErrorPathNotFound;
        return result;
      }
      parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  result.Dos = "C:";
  result.Directory = "C:";
  for (size_t i = 0; i < parts.size(); ++i) {
    result.Dos += "\\" + parts[i];
    // Directory leaves out the last component: for A and B, Dos is "C:\A\B" and Directory "C:\A".
    if (i + 1 < parts.size()) result.Directory += "\\" + parts[i];
  }
  if (parts.empty()) result.Dos = "C:\\";
  if (result.Directory == "C:") result.Directory = "C:\\";
  result.Name = parts.empty() ? "" : parts.back();
  result.Device = !parts.empty() && IsDeviceName(parts.back());
  // A device name is accepted whatever directory precedes it, so that directory is not looked up.
  if (!result.Device && result.Directory != "C:\\" && !IsDirectory(result.Directory)) {
    result.Error = ErrorPathNotFound;
    return result;
  }
  result.Host = HostOf(result.Dos);
  return result;
}

bool DriveC::Exists(const std::string& dos) const {
  std::error_code ec;
  return std::filesystem::exists(HostOf(dos), ec);
}

bool DriveC::IsDirectory(const std::string& dos) const {
  std::error_code ec;
  return std::filesystem::is_directory(HostOf(dos), ec);
}

DriveC::Entry DriveC::Describe(const std::string& dos) const {
  Entry e;
  e.Name = dos.substr(dos.rfind('\\') + 1);
  e.Attributes = Attributes(dos);
  std::error_code ec;
  auto meta = meta_.find(dos);
  // A held size takes precedence over the host file's real size until UpdateEntrySize releases it.
  if (meta != meta_.end() && meta->second.HeldSize) {
    e.Size = *meta->second.HeldSize;
  } else if ((e.Attributes & AttrDirectory) == 0) {
    e.Size = static_cast<uint32_t>(std::filesystem::file_size(HostOf(dos), ec));
  }
  uint32_t stamp = StampOf(dos);
  // The stamp packs the date in the high word and the time in the low word.
  e.Date = static_cast<uint16_t>(stamp >> 16);
  e.Time = static_cast<uint16_t>(stamp);
  return e;
}

std::vector<DriveC::Entry> DriveC::List(const std::string& directory) const {
  std::vector<Entry> entries;
  std::error_code ec;
  for (const auto& item : std::filesystem::directory_iterator(HostOf(directory), ec)) {
    std::string name = item.path().filename().string();
    std::string normal;
    // Host names that normalising would change, such as "readme.txt" or one longer than 8.3, are
    // left out of the listing.
    if (!NormaliseComponent(name, false, normal) || normal != name) continue;  // not a DOS name
    entries.push_back(Describe(directory == "C:\\" ? "C:\\" + name : directory + "\\" + name));
  }
  // The host's iteration order is unspecified; sorting makes listings repeatable. The dot entries
  // go in afterwards so that they stay in front.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.Name < b.Name; });
  if (directory != "C:\\") {
    Entry self = Describe(directory);
    self.Name = ".";
    // The ".." entry copies this directory's own attributes and stamp, not those of its parent.
    Entry parent = self;
    parent.Name = "..";
    entries.insert(entries.begin(), {self, parent});
  }
  return entries;
}

uint8_t DriveC::Attributes(const std::string& dos) const {
  if (IsDirectory(dos)) {
    auto it = meta_.find(dos);
    return static_cast<uint8_t>(AttrDirectory | (it == meta_.end() ? 0 : it->second.Attributes & ~AttrArchive));
  }
  auto it = meta_.find(dos);
  // A file without a record reports just the archive bit.
  return it == meta_.end() ? AttrArchive : it->second.Attributes;
}

void DriveC::SetAttributes(const std::string& dos, uint8_t attributes) {
  Meta& m = meta_[dos];
  // Zero means no stamp, which StampOf answers with the current time; a new record is therefore
  // fixed at the present moment.
  if (m.DateTime == 0) m.DateTime = now_();
  // The directory bit is never stored, since Attributes derives it from the host.
  m.Attributes = static_cast<uint8_t>(attributes & ~AttrDirectory);
}

void DriveC::SetStamp(const std::string& dos, uint32_t dateTime) {
  auto it = meta_.find(dos);
  if (it == meta_.end()) it = meta_.emplace(dos, Meta{}).first;
  it->second.DateTime = dateTime;
}

uint32_t DriveC::StampOf(const std::string& dos) const {
  auto it = meta_.find(dos);
  return it == meta_.end() || it->second.DateTime == 0 ? now_() : it->second.DateTime;
}

void DriveC::Forget(const std::string& dos) { meta_.erase(dos); }

void DriveC::HoldEntrySize(const std::string& dos, uint32_t size) {
  Meta& m = meta_[dos];
  // The first held size wins; later calls change nothing until it is released.
  if (!m.HeldSize) m.HeldSize = size;
}

void DriveC::UpdateEntrySize(const std::string& dos) {
  auto it = meta_.find(dos);
  if (it != meta_.end()) it->second.HeldSize.reset();
}

void DriveC::Rename(const std::string& from, const std::string& to) {
  std::error_code ec;
  std::filesystem::rename(HostOf(from), HostOf(to), ec);
  // Records are keyed by full DOS path, so attributes, stamp and held size have to move to the new
  // key.
  auto it = meta_.find(from);
  if (it != meta_.end()) {
    meta_[to] = it->second;
    meta_.erase(from);
  }
}

uint16_t DriveC::ChangeDirectory(const std::string& dosPath) {
  Path p = Resolve(dosPath);
  if (p.Error != 0 || p.Device) return ErrorPathNotFound;
  // Resolve has checked only the parent directory, so the target itself is tested here.
  if (p.Dos != "C:\\" && !IsDirectory(p.Dos)) return ErrorPathNotFound;
  // Kept without "C:\", as Resolve expects when it splits it; the root is the empty string.
  cwd_ = p.Dos.size() > 3 ? p.Dos.substr(3) : "";
  return 0;
}

// Each failure uses up one count: with notReady_ at 2, two calls return true and the third false.
bool DriveC::AccessFails() {
  if (notReady_ == 0) return false;
  --notReady_;
  return true;
}

}  // namespace testbed
