// Drive C: a host folder seen through DOS: 8.3 upper-case names, paths,
// attributes and time stamps, directory listings and wildcards, and the
// "disk full" and "drive not ready" switches. No other drive exists.
#pragma once
#include <stdint.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testbed {

constexpr uint8_t AttrReadOnly = 0x01;
constexpr uint8_t AttrHidden = 0x02;
constexpr uint8_t AttrSystem = 0x04;
constexpr uint8_t AttrVolume = 0x08;
constexpr uint8_t AttrDirectory = 0x10;
constexpr uint8_t AttrArchive = 0x20;

constexpr uint8_t DriveCNumber = 2;  // 0 = A:
constexpr uint8_t LastDrive = 5;     // drives A: to E: may be named, only C: exists

// An 8.3 name as a directory entry holds it: eight and three characters,
// blank-padded; '?' in a search template matches any character.
using NameTemplate = std::string;
NameTemplate ToTemplate(const std::string& name);
std::string FromTemplate(const NameTemplate& entry);
bool Matches(const NameTemplate& pattern, const NameTemplate& entry);

class DriveC {
 public:
  // folder: the host folder; now: the current DOS date and time for stamps.
  DriveC(std::filesystem::path folder, std::function<uint32_t()> now);

  struct Path {
    uint16_t Error = 0;      // 0, or a DOS error code
    std::string Dos;         // e.g. C:\DIR\FILE.TXT
    std::string Directory;   // e.g. C:\DIR
    std::string Name;        // e.g. FILE.TXT (may hold wildcards when allowed)
    std::filesystem::path Host;
    bool Device = false;     // CON, NUL, PRN, AUX ... in any directory
  };
  Path Resolve(const std::string& dosPath, bool wildcards = false) const;
  std::filesystem::path HostOf(const std::string& dos) const;

  struct Entry {
    std::string Name;
    uint8_t Attributes = 0;
    uint32_t Size = 0;
    uint16_t Time = 0;
    uint16_t Date = 0;
  };
  // The entries of a directory in a fixed order, "." and ".." first in subdirectories.
  std::vector<Entry> List(const std::string& directory) const;
  bool Exists(const std::string& dos) const;
  bool IsDirectory(const std::string& dos) const;
  Entry Describe(const std::string& dos) const;

  uint8_t Attributes(const std::string& dos) const;
  void SetAttributes(const std::string& dos, uint8_t attributes);
  void SetStamp(const std::string& dos, uint32_t dateTime);
  void Stamp(const std::string& dos) { SetStamp(dos, now_()); }
  uint32_t StampOf(const std::string& dos) const;
  void Forget(const std::string& dos);
  // DOS writes a file's size into its directory entry only when the file is
  // closed or committed; until then listings and FCB function 23h see the
  // size held here. A hold already there is kept.
  void HoldEntrySize(const std::string& dos, uint32_t size);
  void UpdateEntrySize(const std::string& dos);
  void Rename(const std::string& from, const std::string& to);

  const std::string& CurrentDirectory() const { return cwd_; }  // without drive and leading '\'
  std::string CurrentPath() const { return cwd_.empty() ? "C:\\" : "C:\\" + cwd_; }
  uint16_t ChangeDirectory(const std::string& dosPath);

  // The bytes the files may still grow by; none set: as many as the host
  // folder takes. A write that does not fit writes what fits.
  uint32_t Room() const { return room_.value_or(UINT32_MAX); }
  void SetRoom(std::optional<uint32_t> bytes) { room_ = bytes; }
  void Take(uint32_t bytes) {
    if (room_) *room_ -= bytes < *room_ ? bytes : *room_;
  }
  bool DiskFull() const { return Room() == 0; }
  void SetDiskFull(bool full) { room_ = full ? std::optional<uint32_t>(0) : std::nullopt; }
  void SetNotReady(unsigned failingAccesses) { notReady_ = failingAccesses; }
  // One access to the drive: true when it fails as not ready.
  bool AccessFails();
  bool NotReady() const { return notReady_ != 0; }

 private:
  struct Meta {
    uint8_t Attributes = AttrArchive;
    uint32_t DateTime = 0;  // date in the high word, time in the low word
    std::optional<uint32_t> HeldSize;  // the size in the directory entry while the file changes
  };
  std::filesystem::path folder_;
  std::function<uint32_t()> now_;
  std::map<std::string, Meta> meta_;
  std::string cwd_;
  std::optional<uint32_t> room_;
  unsigned notReady_ = 0;
};

}  // namespace testbed
