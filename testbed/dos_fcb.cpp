// FCB file services.
#include "testbed/dos_fcb.h"

#include <cctype>
#include <system_error>

#include "testbed/dos_kernel.h"

namespace testbed {
namespace {

// Carries out the DOS calls that name a file through a file control block in the program's own
// memory. Function locates the block, runs one service and passes the registers on to the kernel.
// Open leaves a file table index and a marker in the block, and Transfer and Close find the file
// again through them, so records move only after an open. The place in the file is also kept in
// the block, as record numbers that become a byte offset at each transfer. Find remembers a search
// by the block's address, so a first search has to come before a next one.
constexpr uint8_t FcbMarker = 0xFC;  // in the reserved byte after the table index
constexpr uint8_t Ok = 0x00;
constexpr uint8_t Failed = 0xFF;

// Parse skips these ahead of a name when bit 0 of its control byte is set. The set differs from
// the characters that end a field.
bool Separator(char c) { return std::string(":.;,=+ \t").find(c) != std::string::npos; }
// Control characters and the blank lie below 21h and end a field. The cast keeps characters from
// 80h up from comparing as negative and ending the name too.
bool Terminator(char c) {
  return static_cast<unsigned char>(c) < 0x21 || std::string("\"/\\[]<>|.:;,=+").find(c) != std::string::npos;
}

}  // namespace

DosFcb::Fcb DosFcb::Locate(const Registers& r) const {
  Machine& m = dos_.Pc();
  // FFh cannot be a drive number here; it marks an extended FCB, whose seven-byte header holds the
  // attributes in its last byte. With DX = 100h the attributes come from 106h and the normal part
  // starts at 107h, so the other methods can use the same offsets for both kinds.
  if (m.ReadByte(r.DS, r.DX) == 0xFF)
    return Fcb{r.DS, static_cast<uint16_t>(r.DX + 7), m.ReadByte(r.DS, static_cast<uint16_t>(r.DX + 6)), true};
  return Fcb{r.DS, r.DX, 0, false};
}

// Reads the 11 characters at offset 1, or at 11h for the new name of a rename. They are made upper
// case because the names on the drive are, and Matches compares against those.
std::string DosFcb::NameOf(const Fcb& fcb, size_t at) const {
  std::string entry(11, ' ');
  dos_.Pc().ReadBlock(fcb.Segment, static_cast<uint16_t>(fcb.Offset + at), entry.data(), 11);
  for (char& c : entry) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return entry;
}

bool DosFcb::OnDriveC(const Fcb& fcb) const {
  uint8_t drive = dos_.Pc().ReadByte(fcb.Segment, fcb.Offset);
  // An FCB counts drives from 1 and uses 0 for the default drive, while DriveCNumber counts from
  // 0, so C: is 3 here.
  return drive == 0 || drive == DriveCNumber + 1;
}

uint8_t DosFcb::IndexOf(const Fcb& fcb) const {
  Machine& m = dos_.Pc();
  // Both tests must pass: the marker shows that Open filled in this block, and the reference count
  // shows that the table entry is in use.
  if (m.ReadByte(fcb.Segment, static_cast<uint16_t>(fcb.Offset + 0x19)) != FcbMarker) return NoFile;
  uint8_t index = m.ReadByte(fcb.Segment, static_cast<uint16_t>(fcb.Offset + 0x18));
  return dos_.Files().Entry(index).References > 0 ? index : NoFile;
}

uint16_t DosFcb::RecordSize(const Fcb& fcb) const {
  uint16_t size = dos_.Pc().ReadWord(fcb.Segment, static_cast<uint16_t>(fcb.Offset + 0x0E));
  // A zero size means the default of 128. This also keeps FileSize from dividing by zero.
  return size == 0 ? 128 : size;
}

uint32_t DosFcb::SequentialRecord(const Fcb& fcb) const {
  Machine& m = dos_.Pc();
  // The word at 0Ch counts blocks of 128 records and the byte at 20h is the record within the
  // block: block 2, record 5 is record 2 * 128 + 5 = 261.
  return static_cast<uint32_t>(m.ReadWord(fcb.Segment, static_cast<uint16_t>(fcb.Offset + 0x0C))) * 128 +
         m.ReadByte(fcb.Segment, static_cast<uint16_t>(fcb.Offset + 0x20));
}

void DosFcb::SetSequentialRecord(const Fcb& fcb, uint32_t record) {
  Machine& m = dos_.Pc();
  // The reverse of SequentialRecord: 261 is stored as block 2 and record 5.
  m.WriteWord(fcb.Segment, static_cast<uint16_t>(fcb.Offset + 0x0C), static_cast<uint16_t>(record / 128));
  m.WriteByte(fcb.Segment, static_cast<uint16_t>(fcb.Offset + 0x20), static_cast<uint8_t>(record % 128));
}

// The random record field has four bytes for records under 64 bytes, else three.
uint32_t DosFcb::RandomRecord(const Fcb& fcb) const {
  uint32_t value = dos_.Pc().ReadDword(fcb.Segment, static_cast<uint16_t>(fcb.Offset + 0x21));
  return RecordSize(fcb) < 64 ? value : value & 0xFFFFFF;
}

void DosFcb::SetRandomRecord(const Fcb& fcb, uint32_t record) {
  Machine& m = dos_.Pc();
  m.WriteWord(fcb.Segment, static_cast<uint16_t>(fcb.Offset + 0x21), static_cast<uint16_t>(record));
  m.WriteByte(fcb.Segment, static_cast<uint16_t>(fcb.Offset + 0x23), static_cast<uint8_t>(record >> 16));
  // For records of 64 bytes or more the byte at 24h is not part of the field, so it is left
  // untouched.
  if (RecordSize(fcb) < 64)
    m.WriteByte(fcb.Segment, static_cast<uint16_t>(fcb.Offset + 0x24), static_cast<uint8_t>(record >> 24));
}

// Status: 0 done, 1 end of file (nothing read) or disk full, 3 partial record read.
uint8_t DosFcb::Transfer(const Fcb& fcb, uint32_t record, uint16_t& records, bool write) {
  uint8_t index = IndexOf(fcb);
  if (index == NoFile) {
    // The callers advance their record numbers by this count, so a block that is not open must
    // report none.
    records = 0;
    return 1;
  }
  OpenFile& file = dos_.Files().Entry(index);
  uint16_t size = RecordSize(fcb);
  FarPtr dta = dos_.Dta();
  // The parameter carries the wanted count in and the finished count out.
  uint16_t asked = records;
  records = 0;
  // The FCB decides the position on each call, whatever the entry held before: record 5 of 128
  // bytes starts at byte 640.
  file.Position = record * size;
  Machine& m = dos_.Pc();
  for (uint16_t i = 0; i < asked; ++i) {
    uint16_t at = static_cast<uint16_t>(dta.Offset + i * size);
    if (write) {
      // A record that does not go out whole ends the call with status 1 and is not counted.
      if (dos_.Files().WriteAt(file, dta.Segment, at, size) < size) return 1;
      ++records;
      continue;
    }
    uint16_t got = dos_.Files().ReadAt(file, dta.Segment, at, size);
    if (got == 0) return 1;
    ++records;
    // A short last record is filled up with zeros and counts as read. In a 300-byte file with
    // 128-byte records, the third read gets 44 bytes, pads 84 and returns 3.
    if (got < size) {
      for (uint16_t pad = got; pad < size; ++pad) m.WriteByte(dta.Segment, static_cast<uint16_t>(at + pad), 0);
      return 3;
    }
  }
  // The block holds its own copy of the file size, low word first, which has to follow a file that
  // has grown.
  if (write) {
    uint32_t fileSize = dos_.Files().Size(file);
    m.WriteWord(fcb.Segment, static_cast<uint16_t>(fcb.Offset + 0x10), static_cast<uint16_t>(fileSize));
    m.WriteWord(fcb.Segment, static_cast<uint16_t>(fcb.Offset + 0x12), static_cast<uint16_t>(fileSize >> 16));
  }
  return 0;
}

uint8_t DosFcb::Open(const Fcb& fcb, bool create) {
  if (!OnDriveC(fcb)) return Failed;
  std::string name = FromTemplate(NameOf(fcb));
  // An open needs exactly one file, so a name with wildcards is refused.
  if (name.find('?') != std::string::npos) return Failed;
  DriveC::Path p = dos_.Drive().Resolve(name);
  if (p.Error != 0) return Failed;
  uint16_t error = 0;
  uint8_t index = dos_.Files().OpenEntry(p, 2, create, fcb.Attributes, error);
  // Asking for read and write fails on a read-only file, so a plain open tries again for reading
  // only. A create has no such fallback.
  if (index == NoFile && !create) index = dos_.Files().OpenEntry(p, 0, false, 0, error);  // read-only file
  if (index == NoFile) return Failed;
  Machine& m = dos_.Pc();
  OpenFile& file = dos_.Files().Entry(index);
  uint32_t size = dos_.Files().Size(file);
  uint32_t stamp = dos_.Drive().StampOf(p.Dos);
  // A default drive of 0 is replaced by the actual number.
  m.WriteByte(fcb.Segment, fcb.Offset, DriveCNumber + 1);
  // Only the block number is reset; the current record at 20h and the random record at 21h stay as
  // the program left them.
  m.WriteWord(fcb.Segment, static_cast<uint16_t>(fcb.Offset + 0x0C), 0);
  // Each open sets 128 again, so a program that wants another record size must store it after
  // opening.
  m.WriteWord(fcb.Segment, static_cast<uint16_t>(fcb.Offset + 0x0E), 128);
  m.WriteWord(fcb.Segment, static_cast<uint16_t>(fcb.Offset + 0x10), static_cast<uint16_t>(size));
  m.WriteWord(fcb.Segment, static_cast<uint16_t>(fcb.Offset + 0x12), static_cast<uint16_t>(size >> 16));
  m.WriteWord(fcb.Segment, static_cast<uint16_t>(fcb.Offset + 0x14), static_cast<uint16_t>(stamp >> 16));
  m.WriteWord(fcb.Segment, static_cast<uint16_t>(fcb.Offset + 0x16), static_cast<uint16_t>(stamp));
  m.WriteByte(fcb.Segment, static_cast<uint16_t>(fcb.Offset + 0x18), index);
  m.WriteByte(fcb.Segment, static_cast<uint16_t>(fcb.Offset + 0x19), FcbMarker);
  return Ok;
}

uint8_t DosFcb::Close(const Fcb& fcb) {
  uint8_t index = IndexOf(fcb);
  if (index == NoFile) return Failed;
  // Without the marker IndexOf finds nothing, so closing the same block twice fails and cannot
  // release the entry a second time.
  dos_.Pc().WriteByte(fcb.Segment, static_cast<uint16_t>(fcb.Offset + 0x19), 0);
  dos_.Files().Release(index);
  return Ok;
}

// The match goes to the DTA as a drive byte and a directory entry (behind a
// copy of the extended header for an extended FCB).
uint8_t DosFcb::Find(const Fcb& fcb, bool first) {
  // The linear address gives the same key when a program reaches one block through different
  // segment and offset pairs.
  uint32_t key = Linear(fcb.Segment, fcb.Offset);
  if (first) {
    if (!OnDriveC(fcb)) return Failed;
    // The directory and pattern are fixed here, so changing the directory between calls does not
    // redirect a running search.
    searches_[key] = Search{dos_.Drive().CurrentPath(), NameOf(fcb), fcb.Attributes, 0};
  }
  auto it = searches_.find(key);
  if (it == searches_.end()) return Failed;
  Search& s = it->second;
  std::vector<DriveC::Entry> entries = dos_.Drive().List(s.Directory);
  Machine& m = dos_.Pc();
  for (; s.Next < entries.size(); ++s.Next) {
    const DriveC::Entry& e = entries[s.Next];
    // Hidden, system and directory entries appear only if the search asked for that attribute.
    // Entry 12h under search 10h leaves 02h and is skipped; a normal FCB asks for none.
    if ((e.Attributes & (AttrHidden | AttrSystem | AttrDirectory) & ~s.Attributes) != 0) continue;
    NameTemplate name = ToTemplate(e.Name);
    if (!Matches(s.Pattern, name)) continue;
    // The return below bypasses the loop's own increment, so the next call would find this entry
    // again without this step.
    ++s.Next;
    FarPtr dta = dos_.Dta();
    uint16_t at = dta.Offset;
    if (fcb.Extended) {
      uint8_t header[7] = {0xFF, 0, 0, 0, 0, 0, e.Attributes};
      m.WriteBlock(dta.Segment, at, header, sizeof header);
      at = static_cast<uint16_t>(at + 7);
    }
    // One drive byte comes before the 32-byte directory entry, so each entry offset is one higher
    // here: the time at 22 lands at 23.
    uint8_t entry[33] = {};
    entry[0] = DriveCNumber + 1;
    name.copy(reinterpret_cast<char*>(entry + 1), 11);
    entry[12] = e.Attributes;
    entry[23] = static_cast<uint8_t>(e.Time);
    entry[24] = static_cast<uint8_t>(e.Time >> 8);
    entry[25] = static_cast<uint8_t>(e.Date);
    entry[26] = static_cast<uint8_t>(e.Date >> 8);
    for (int i = 0; i < 4; ++i) entry[29 + i] = static_cast<uint8_t>(e.Size >> (8 * i));
    m.WriteBlock(dta.Segment, at, entry, sizeof entry);
    return Ok;
  }
  return Failed;
}

uint8_t DosFcb::Delete(const Fcb& fcb) {
  if (!OnDriveC(fcb)) return Failed;
  NameTemplate pattern = NameOf(fcb);
  bool any = false;
  for (const DriveC::Entry& e : dos_.Drive().List(dos_.Drive().CurrentPath())) {
    // Protected, hidden and system files are passed over without an error; the call fails only if
    // nothing else matched.
    if ((e.Attributes & (AttrDirectory | AttrReadOnly | AttrHidden | AttrSystem)) != 0) continue;
    if (!Matches(pattern, ToTemplate(e.Name))) continue;
    DriveC::Path p = dos_.Drive().Resolve(e.Name);
    std::error_code ec;
    std::filesystem::remove(p.Host, ec);
    dos_.Drive().Forget(p.Dos);
    any = true;
  }
  return any ? Ok : Failed;
}

// The new name is at offset 11h of the FCB; '?' there keeps the old character.
uint8_t DosFcb::Rename(const Fcb& fcb) {
  if (!OnDriveC(fcb)) return Failed;
  NameTemplate pattern = NameOf(fcb);
  NameTemplate target = NameOf(fcb, 0x11);
  bool any = false;
  for (const DriveC::Entry& e : dos_.Drive().List(dos_.Drive().CurrentPath())) {
    if ((e.Attributes & AttrDirectory) != 0) continue;
    NameTemplate old = ToTemplate(e.Name);
    if (!Matches(pattern, old)) continue;
    NameTemplate renamed = target;
    for (size_t i = 0; i < 11; ++i)
      if (renamed[i] == '?') renamed[i] = old[i];
    DriveC::Path from = dos_.Drive().Resolve(e.Name);
    DriveC::Path to = dos_.Drive().Resolve(FromTemplate(renamed));
    // A bad or existing target ends the whole call, and files renamed before it keep their new
    // names.
    if (to.Error != 0 || dos_.Drive().Exists(to.Dos)) return Failed;
    dos_.Drive().Rename(from.Dos, to.Dos);
    any = true;
  }
  return any ? Ok : Failed;
}

uint8_t DosFcb::FileSize(const Fcb& fcb) {
  if (!OnDriveC(fcb)) return Failed;
  DriveC::Path p = dos_.Drive().Resolve(FromTemplate(NameOf(fcb)));
  if (p.Error != 0 || !dos_.Drive().Exists(p.Dos) || dos_.Drive().IsDirectory(p.Dos)) return Failed;
  uint32_t size = dos_.Drive().Describe(p.Dos).Size;
  uint16_t record = RecordSize(fcb);
  // A partly filled last record counts as one: 300 bytes in records of 128 give (300 + 127) / 128
  // = 3.
  SetRandomRecord(fcb, (size + record - 1) / record);
  return Ok;
}

void DosFcb::Function(Registers r) {
  Fcb fcb = Locate(r);
  uint16_t records = 1;
  switch (r.AH) {
    case 0x0F: r.AL = Open(fcb, false); break;
    case 0x10: r.AL = Close(fcb); break;
    case 0x11: r.AL = Find(fcb, true); break;
    case 0x12: r.AL = Find(fcb, false); break;
    case 0x13: r.AL = Delete(fcb); break;
    case 0x14:
    case 0x15: {
      uint32_t record = SequentialRecord(fcb);
      r.AL = Transfer(fcb, record, records, r.AH == 0x15);
      // Moves on by what was transferred, so a failed call leaves the position where it was.
      SetSequentialRecord(fcb, record + records);
      break;
    }
    case 0x16: r.AL = Open(fcb, true); break;
    case 0x17: r.AL = Rename(fcb); break;
    case 0x21:
    case 0x22: {
      uint32_t record = RandomRecord(fcb);
      // The random calls set the sequential position to the same record but advance neither, so a
      // sequential read that follows gets this record again.
      SetSequentialRecord(fcb, record);
      r.AL = Transfer(fcb, record, records, r.AH == 0x22);
      break;
    }
    case 0x23: r.AL = FileSize(fcb); break;
    case 0x24: SetRandomRecord(fcb, SequentialRecord(fcb)); break;
    case 0x27:
    case 0x28: {
      uint32_t record = RandomRecord(fcb);
      records = r.CX;
      // No data moves in this case; the random record times the record size is the new length, so
      // record 10 of 128 bytes gives 1280.
      if (r.AH == 0x28 && r.CX == 0) {  // sets the file's size
        uint8_t index = IndexOf(fcb);
        r.AL = index == NoFile ? 1 : 0;
        if (index != NoFile) {
          OpenFile& file = dos_.Files().Entry(index);
          // Has to come before the resize, because it records the size the directory entry still
          // shows.
          dos_.Files().MarkWritten(file);
          std::error_code ec;
          std::filesystem::resize_file(dos_.Drive().HostOf(file.Dos), record * RecordSize(fcb), ec);
        }
        break;
      }
      r.AL = Transfer(fcb, record, records, r.AH == 0x28);
      // CX tells the program how many records were done, and both record numbers then point just
      // past them.
      r.CX = records;
      SetRandomRecord(fcb, record + records);
      SetSequentialRecord(fcb, record + records);
      break;
    }
  }
  dos_.Complete(r);
}

size_t DosFcb::Parse(const std::string& text, uint8_t control, uint16_t segment, uint16_t offset, uint8_t& result) {
  Machine& m = dos_.Pc();
  size_t at = 0;
  if ((control & 1) != 0)
    while (at < text.size() && Separator(text[at])) ++at;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  result = 0;
  if (at + 1 < text.size() && text[at + 1] == ':' && std::isalpha(static_cast<unsigned char>(text[at]))) {
    // The drive number is stored even when the drive is refused: "A:" writes 1 and gives FFh.
    uint8_t drive = static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(text[at])) - 'A' + 1);
    m.WriteByte(segment, offset, drive);
    if (drive != DriveCNumber + 1) result = 0xFF;
    at += 2;
  } else if ((control & 2) == 0) {
    m.WriteByte(segment, offset, 0);
  }
  auto field = [&](uint16_t from, size_t width, bool keep) {
    std::string out;
    while (at < text.size() && !Terminator(text[at]) && out.size() < width) {
      char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[at++])));
      if (c == '*') {
        out.append(width - out.size(), '?');
        break;
      }
      out += c;
    }
    while (at < text.size() && !Terminator(text[at])) ++at;
    // With nothing in the text and the keep bit set, the field in the FCB stays as it was.
    if (out.empty() && keep) return;
    // A wildcard gives 1, but must not hide the FFh of a bad drive.
    if (out.find('?') != std::string::npos && result == 0) result = 1;
    out.append(width - out.size(), ' ');
    m.WriteBlock(segment, static_cast<uint16_t>(offset + from), out.data(), width);
  };
  field(1, 8, (control & 4) != 0);
  if (at < text.size() && text[at] == '.') {
    ++at;
    // A dot always rewrites the extension, so "NAME." leaves it blank whatever bit 3 says.
    field(9, 3, false);
  } else if ((control & 8) == 0) {
    m.WriteBlock(segment, static_cast<uint16_t>(offset + 9), "   ", 3);
  }
  return at;
}

void DosFcb::ParseName(Registers r) {
  std::string text = dos_.Pc().ReadString(r.DS, r.SI, 128);
  uint8_t result = 0;
  size_t used = Parse(text, r.AL, r.ES, r.DI, result);
  // SI ends at the first character not used, so a program can call again for the next name.
  r.SI = static_cast<uint16_t>(r.SI + used);
  r.AL = result;
  dos_.Complete(r);
}

}  // namespace testbed
