// FCB file services: functions 0Fh-17h, 21h-24h, 27h-29h, with normal and
// extended FCBs. An open FCB keeps its system file table index in its
// reserved bytes.
#pragma once
#include <stdint.h>

#include <map>
#include <string>

#include "testbed/registers.h"

namespace testbed {

class DosKernel;

// 0Fh-17h, 21h-24h, 27h and 28h.
constexpr bool IsFcbFunction(uint8_t f) {
  return (f >= 0x0F && f <= 0x17) || (f >= 0x21 && f <= 0x24) || f == 0x27 || f == 0x28;
}

class DosFcb {
 public:
  explicit DosFcb(DosKernel& dos) : dos_(dos) {}

  void Function(Registers r);
  // Function 29h: parses a file name at DS:SI into the FCB at ES:DI.
  void ParseName(Registers r);
  // The same for the loader, which fills the two FCBs of a new PSP;
  // returns how many characters of text it used.
  size_t Parse(const std::string& text, uint8_t control, uint16_t segment, uint16_t offset, uint8_t& result);

 private:
  struct Fcb {
    uint16_t Segment = 0;
    uint16_t Offset = 0;  // of the normal part (past an extended header)
    uint8_t Attributes = 0;
    bool Extended = false;
  };
  Fcb Locate(const Registers& r) const;
  std::string NameOf(const Fcb& fcb, size_t at = 1) const;
  bool OnDriveC(const Fcb& fcb) const;
  uint8_t IndexOf(const Fcb& fcb) const;
  uint16_t RecordSize(const Fcb& fcb) const;
  uint32_t SequentialRecord(const Fcb& fcb) const;
  void SetSequentialRecord(const Fcb& fcb, uint32_t record);
  uint32_t RandomRecord(const Fcb& fcb) const;
  void SetRandomRecord(const Fcb& fcb, uint32_t record);
  // Reads or writes `records` records at `record`; returns the status byte.
  uint8_t Transfer(const Fcb& fcb, uint32_t record, uint16_t& records, bool write);

  uint8_t Open(const Fcb& fcb, bool create);
  uint8_t Close(const Fcb& fcb);
  uint8_t Find(const Fcb& fcb, bool first);
  uint8_t Delete(const Fcb& fcb);
  uint8_t Rename(const Fcb& fcb);
  uint8_t FileSize(const Fcb& fcb);

  struct Search {
    std::string Directory;
    std::string Pattern;
    uint8_t Attributes = 0;
    size_t Next = 0;
  };
  DosKernel& dos_;
  std::map<uint32_t, Search> searches_;  // by the FCB's linear address
};

}  // namespace testbed
