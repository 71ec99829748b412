// Handle file services over drive C:.
#include "testbed/dos_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "testbed/data_areas.h"
#include "testbed/dos_kernel.h"

namespace testbed {
namespace {

// Serves the DOS handle calls with host files. A handle selects a byte in the table the PSP points
// to, and that byte selects an entry in the system file table, which holds the host descriptor,
// mode and position. Duplicated and inherited handles share an entry, so they share its position,
// and the reference count decides when the file is closed. The register services look up the entry
// with FileOf, do the work and report through the kernel's Succeed or Fail. Writes mark the entry,
// and a close or commit then brings the directory entry up to date.
constexpr size_t TableSize = 40;

Device DeviceNamed(const std::string& name) {
  // An extension does not matter, so CON.TXT is the console. Names not listed end up as Aux, so
  // the function should be given only names already known to be devices.
  std::string base = name.substr(0, name.find('.'));
  if (base == "CON") return Device::Con;
  if (base == "NUL" || base == "CLOCK$") return Device::Nul;
  if (base == "PRN" || base == "LPT1" || base == "LPT2") return Device::Prn;
  return Device::Aux;
}

// Device information word of IOCTL function 00h.
uint16_t DeviceInformation(const OpenFile& f) {
  // Bit 7 tells a device from a file, and the device words here all have it set.
  switch (f.Dev) {
    case Device::Con: return 0x80D3;
    case Device::Nul: return 0x8084;
    case Device::Prn: return 0xA0C0;
    case Device::Aux: return 0x80C0;
    case Device::None: break;
  }
  // A file reports its drive number, with 40h added while it is unwritten: 42h on drive C: before
  // the first write and 02h after it.
  return static_cast<uint16_t>(DriveCNumber | (f.Written ? 0 : 0x40));
}

}  // namespace

DosFiles::DosFiles(DosKernel& dos) : dos_(dos), table_(TableSize) {}

DosFiles::~DosFiles() {
  // This releases only the host descriptors; stamps and entry sizes are not updated as they are in
  // CloseEntry.
  for (OpenFile& f : table_)
    if (f.Fd >= 0) ::close(f.Fd);
}

// Entries 0-2 are CON, AUX and PRN; handles 0-2 use CON, 3 AUX, 4 PRN.
void DosFiles::SetUpStandardHandles(uint16_t psp) {
  // The reference counts must agree with the handle table below, where three handles name entry 0
  // and one each name entries 1 and 2. The descriptor of -1 means no host file is behind the
  // entry.
  table_[0] = OpenFile{3, Device::Con, "CON", -1, 0, 2, false, {}};
  table_[1] = OpenFile{1, Device::Aux, "AUX", -1, 0, 2, false, {}};
  table_[2] = OpenFile{1, Device::Prn, "PRN", -1, 0, 1, false, {}};
  Machine& m = dos_.Pc();
  m.WriteWord(psp, PspHandleCount, 20);
  m.WriteFarPtr(psp, PspHandlePointer, MakeFarPtr(psp, PspHandleTable));
  const uint8_t handles[20] = {0, 0, 0, 1, 2, NoFile, NoFile, NoFile, NoFile, NoFile,
                               NoFile, NoFile, NoFile, NoFile, NoFile, NoFile, NoFile, NoFile, NoFile, NoFile};
  m.WriteBlock(psp, PspHandleTable, handles, sizeof handles);
}

void DosFiles::InheritHandles(uint16_t parentPsp, uint16_t childPsp) {
  Machine& m = dos_.Pc();
  m.WriteWord(childPsp, PspHandleCount, 20);
  m.WriteFarPtr(childPsp, PspHandlePointer, MakeFarPtr(childPsp, PspHandleTable));
  // A child always starts with 20 handles. Places beyond the end of a shorter parent table become
  // closed, and parent handles from 20 up are not passed on.
  for (uint16_t h = 0; h < 20; ++h) {
    uint8_t index = h < JftSize(parentPsp) ? HandleEntry(parentPsp, h) : NoFile;
    // Bit 7 of the open mode keeps a file private to the process that opened it.
    if (index != NoFile && (index >= table_.size() || (table_[index].Mode & 0x80) != 0)) index = NoFile;
    // The child counts as one more user, so either process can close its handle without closing
    // the file for the other.
    if (index != NoFile) ++table_[index].References;
    SetHandleEntry(childPsp, h, index);
  }
}

void DosFiles::CloseAll(uint16_t psp) {
  // The table size is read from the PSP, as it need not be the initial 20.
  for (uint16_t h = 0; h < JftSize(psp); ++h) {
    uint8_t index = HandleEntry(psp, h);
    if (index == NoFile || index >= table_.size()) continue;
    SetHandleEntry(psp, h, NoFile);
    CloseEntry(index);
  }
}

uint16_t DosFiles::JftSize(uint16_t psp) const { return dos_.Pc().ReadWord(psp, PspHandleCount); }
FarPtr DosFiles::Jft(uint16_t psp) const { return dos_.Pc().ReadFarPtr(psp, PspHandlePointer); }

// Does not check the handle; the caller must keep it below JftSize, or the byte comes from beyond
// the table.
uint8_t DosFiles::HandleEntry(uint16_t psp, uint16_t handle) const {
  FarPtr jft = Jft(psp);
  return dos_.Pc().ReadByte(jft.Segment, static_cast<uint16_t>(jft.Offset + handle));
}

void DosFiles::SetHandleEntry(uint16_t psp, uint16_t handle, uint8_t index) {
  FarPtr jft = Jft(psp);
  dos_.Pc().WriteByte(jft.Segment, static_cast<uint16_t>(jft.Offset + handle), index);
}

int DosFiles::FreeHandle(uint16_t psp) const {
  // The lowest free handle wins. Programs count on this when they close a standard handle and
  // duplicate another one into its place.
  for (uint16_t h = 0; h < JftSize(psp); ++h)
    if (HandleEntry(psp, h) == NoFile) return h;
  return -1;
}

int DosFiles::NewEntry() {
  // The entry is only found, not reserved; it stays free until the caller stores a non-zero
  // reference count.
  for (size_t i = 0; i < table_.size(); ++i)
    if (table_[i].References == 0) return static_cast<int>(i);
  return -1;
}

OpenFile* DosFiles::FileOf(uint16_t handle) {
  uint16_t psp = dos_.CurrentPsp();
  // Gives null for a handle outside the table, a closed handle and one whose entry is free, so the
  // services need this one check for all three.
  if (handle >= JftSize(psp)) return nullptr;
  uint8_t index = HandleEntry(psp, handle);
  if (index >= table_.size() || table_[index].References == 0) return nullptr;
  return &table_[index];
}

uint8_t DosFiles::OpenEntry(const DriveC::Path& path, uint8_t mode, bool create, uint8_t attributes,
                            uint16_t& error) {
  int index = NewEntry();
  if (index < 0) {
    error = ErrorTooManyOpenFiles;
    return NoFile;
  }
  // The entry is built aside and stored only on success, so the error returns leave the table slot
  // free.
  OpenFile f;
  f.References = 1;
  f.Mode = mode;
  f.Dos = path.Dos;
  if (path.Device) {
    f.Dev = DeviceNamed(path.Name);
    table_[index] = f;
    return static_cast<uint8_t>(index);
  }
  DriveC& drive = dos_.Drive();
  bool exists = drive.Exists(path.Dos);
  if (exists && drive.IsDirectory(path.Dos)) {
    error = ErrorAccessDenied;
    return NoFile;
  }
  if (create) {
    // Creating over an existing file empties it, so a read-only file has to be refused before the
    // host open truncates it.
    if (exists && (drive.Attributes(path.Dos) & AttrReadOnly) != 0) {
      error = ErrorAccessDenied;
      return NoFile;
    }
    f.Fd = ::open(path.Host.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (f.Fd >= 0) {
      drive.Forget(path.Dos);
      drive.SetAttributes(path.Dos, static_cast<uint8_t>(attributes | AttrArchive));
      drive.Stamp(path.Dos);
    }
  } else {
    if (!exists) {
      error = ErrorFileNotFound;
      return NoFile;
    }
    // The low three bits are the access: 0 read, 1 write, 2 both. The higher bits, such as the
    // inheritance bit, are not checked here.
    if ((mode & 7) > 2) {
      error = ErrorInvalidAccess;
      return NoFile;
    }
    if ((mode & 7) != 0 && (drive.Attributes(path.Dos) & AttrReadOnly) != 0) {
      error = ErrorAccessDenied;
      return NoFile;
    }
    // The host file is opened both ways whatever the mode asks for. The limit is kept by the
    // services, which test Mode before they read or write.
    f.Fd = ::open(path.Host.c_str(), O_RDWR);
  }
  if (f.Fd < 0) {
    error = ErrorAccessDenied;
    return NoFile;
  }
  table_[index] = f;
  return static_cast<uint8_t>(index);
}

void DosFiles::CloseEntry(uint8_t index) {
  OpenFile& f = table_[index];
  // Only the last reference closes the file; a free entry is left alone, so the count cannot fall
  // below zero.
  if (f.References == 0 || --f.References > 0) return;
  if (f.Fd >= 0) {
    // This needs the name and the written mark, so it runs before the entry is cleared.
    UpdateEntry(f);
    ::close(f.Fd);
  }
  // Clearing the entry frees the slot for NewEntry and drops the region locks held through it.
  f = OpenFile{};
}

// The directory entry gets the file's size and, unless 57h set a stamp
// since the last write, the time of day and the archive bit.
void DosFiles::UpdateEntry(OpenFile& f) {
  DriveC& drive = dos_.Drive();
  drive.UpdateEntrySize(f.Dos);
  // The mark is left set here, so a close after a commit stamps the file again.
  if (!f.Written) return;
  drive.Stamp(f.Dos);
  drive.SetAttributes(f.Dos, static_cast<uint8_t>(drive.Attributes(f.Dos) | AttrArchive));
}

void DosFiles::MarkWritten(OpenFile& f) {
  // Call this before the file changes: it takes the present size as the one the directory entry
  // goes on showing.
  dos_.Drive().HoldEntrySize(f.Dos, Size(f));
  f.Written = true;
}

void DosFiles::Release(uint8_t index) { CloseEntry(index); }

uint32_t DosFiles::Size(const OpenFile& file) const {
  if (file.Fd < 0) return 0;
  // Moving the host's own offset does no harm, because reads and writes pass Position explicitly.
  off_t end = ::lseek(file.Fd, 0, SEEK_END);
  return end < 0 ? 0 : static_cast<uint32_t>(end);
}

uint16_t DosFiles::ReadAt(OpenFile& file, uint16_t segment, uint16_t offset, uint16_t count) {
  std::vector<uint8_t> data(count);
  ssize_t got = ::pread(file.Fd, data.data(), count, file.Position);
  // A host error and the end of the file look the same to the caller: nothing read and the
  // position unchanged.
  if (got <= 0) return 0;
  dos_.Pc().WriteBlock(segment, offset, data.data(), static_cast<size_t>(got));
  file.Position += static_cast<uint32_t>(got);
  return static_cast<uint16_t>(got);
}

uint16_t DosFiles::WriteAt(OpenFile& file, uint16_t segment, uint16_t offset, uint16_t count) {
  std::string data(count, '\0');
  dos_.Pc().ReadBlock(segment, offset, data.data(), count);
  return Put(file, data);
}

uint16_t DosFiles::Put(OpenFile& f, const std::string& bytes) {
  switch (f.Dev) {
    case Device::Con:
      for (char c : bytes) dos_.Console().Put(c);
      break;
    case Device::Prn:
      for (char c : bytes) dos_.Firmware().PrintCharacter(c);
      break;
    case Device::None: {
      DriveC& drive = dos_.Drive();
      const uint32_t size = Size(f);
      // The sum is made in 64 bits, because Room gives the largest 32-bit value when no limit is
      // set and a 32-bit sum would wrap.
      const uint64_t limit = static_cast<uint64_t>(size) + drive.Room();  // the file may grow up to here
      // With size 100, room 50 and position 120, the limit is 150 and 30 of 60 bytes fit.
      const size_t fits = f.Position >= limit ? 0 : std::min<uint64_t>(bytes.size(), limit - f.Position);
      // Returning before MarkWritten means a write that fits nothing leaves the file's stamp and
      // archive bit alone at close.
      if (fits == 0) return 0;
      MarkWritten(f);
      ssize_t put = ::pwrite(f.Fd, bytes.data(), fits, f.Position);
      if (put < 0) return 0;
      f.Position += static_cast<uint32_t>(put);
      // Only growth uses up room, including a gap skipped by a seek: ending at 150 in a file of
      // 100 bytes takes 50, while overwriting old data takes nothing.
      if (f.Position > size) drive.Take(f.Position - size);
      return static_cast<uint16_t>(put);
    }
    default:  // NUL and the serial port take everything
      break;
  }
  return static_cast<uint16_t>(bytes.size());
}

void DosFiles::WriteStandardOutput(const std::string& bytes) {
  // Going through handle 1 of the current process makes the output follow a redirection. If that
  // handle is closed or read-only, the text is dropped without an error.
  OpenFile* f = FileOf(1);
  if (f != nullptr && (f->Mode & 7) != 0) Put(*f, bytes);
}

void DosFiles::OpenHandle(Registers r, const DriveC::Path& path, uint8_t mode, bool create, uint8_t attributes) {
  // The handle is found before the file is opened, so a full handle table cannot leave a file
  // newly created or emptied by a call that fails.
  int handle = FreeHandle(dos_.CurrentPsp());
  if (handle < 0) return dos_.Fail(r, ErrorTooManyOpenFiles);
  uint16_t error = 0;
  uint8_t index = OpenEntry(path, mode, create, attributes, error);
  if (index == NoFile) return dos_.Fail(r, error);
  SetHandleEntry(dos_.CurrentPsp(), static_cast<uint16_t>(handle), index);
  r.AX = static_cast<uint16_t>(handle);
  dos_.Succeed(r);
}

void DosFiles::MakeDirectory(Registers r) {
  DriveC::Path p = dos_.Drive().Resolve(dos_.Pc().ReadString(r.DS, r.DX));
  if (p.Error != 0) return dos_.Fail(r, ErrorPathNotFound);
  if (p.Device || dos_.Drive().Exists(p.Dos)) return dos_.Fail(r, ErrorAccessDenied);
  std::error_code ec;
  std::filesystem::create_directory(p.Host, ec);
  if (ec) return dos_.Fail(r, ErrorAccessDenied);
  dos_.Drive().Stamp(p.Dos);
  dos_.Succeed(r);
}

void DosFiles::RemoveDirectory(Registers r) {
  DriveC& drive = dos_.Drive();
  DriveC::Path p = drive.Resolve(dos_.Pc().ReadString(r.DS, r.DX));
  if (p.Error != 0 || !drive.IsDirectory(p.Dos)) return dos_.Fail(r, ErrorPathNotFound);
  // The current directory must stay, or later relative paths would have nothing to start from.
  if (p.Dos == drive.CurrentPath()) return dos_.Fail(r, ErrorCurrentDirectory);
  std::error_code ec;
  // If the host check itself fails it gives false, so that case is refused as well.
  if (!std::filesystem::is_empty(p.Host, ec)) return dos_.Fail(r, ErrorAccessDenied);
  std::filesystem::remove(p.Host, ec);
  drive.Forget(p.Dos);
  dos_.Succeed(r);
}

void DosFiles::ChangeDirectory(Registers r) {
  uint16_t error = dos_.Drive().ChangeDirectory(dos_.Pc().ReadString(r.DS, r.DX));
  if (error != 0) return dos_.Fail(r, error);
  dos_.Succeed(r);
}

void DosFiles::Create(Registers r) {
  DriveC::Path p = dos_.Drive().Resolve(dos_.Pc().ReadString(r.DS, r.DX));
  // A create cannot sensibly report a missing file, so that error becomes path not found.
  if (p.Error != 0) return dos_.Fail(r, p.Error == ErrorFileNotFound ? static_cast<uint16_t>(ErrorPathNotFound) : p.Error);
  // The mask 27h lets through read-only, hidden, system and archive; a program cannot make a
  // volume label or directory this way.
  OpenHandle(r, p, 2, true, static_cast<uint8_t>(r.CX & 0x27));
}

void DosFiles::Open(Registers r) {
  DriveC::Path p = dos_.Drive().Resolve(dos_.Pc().ReadString(r.DS, r.DX));
  if (p.Error != 0) return dos_.Fail(r, p.Error);
  OpenHandle(r, p, r.AL, false, 0);
}

void DosFiles::Close(Registers r) {
  uint16_t psp = dos_.CurrentPsp();
  if (FileOf(r.BX) == nullptr) return dos_.Fail(r, ErrorInvalidHandle);
  // The index must be read before the handle is cleared, since CloseEntry needs it. The file stays
  // open while other handles share the entry.
  uint8_t index = HandleEntry(psp, r.BX);
  SetHandleEntry(psp, r.BX, NoFile);
  CloseEntry(index);
  dos_.Succeed(r);
}

void DosFiles::Read(Registers r) {
  OpenFile* f = FileOf(r.BX);
  if (f == nullptr) return dos_.Fail(r, ErrorInvalidHandle);
  if ((f->Mode & 7) == 1) return dos_.Fail(r, ErrorAccessDenied);
  switch (f->Dev) {
    case Device::Con:
      // The console gets the registers and finishes the call; the Succeed below is not reached.
      return dos_.ConsoleIo().ReadDevice(r);
    case Device::None:
      // AX may be less than CX near the end of the file, and 0 at the end is a success, not an
      // error.
      r.AX = ReadAt(*f, r.DS, r.DX, r.CX);
      break;
    default:
      r.AX = 0;  // NUL, printer and serial port give end of file
  }
  dos_.Succeed(r);
}

void DosFiles::Write(Registers r) {
  OpenFile* f = FileOf(r.BX);
  if (f == nullptr) return dos_.Fail(r, ErrorInvalidHandle);
  if ((f->Mode & 7) == 0) return dos_.Fail(r, ErrorAccessDenied);
  if (f->Dev == Device::None && r.CX == 0) {  // sets the file's size to the position
    const uint32_t size = Size(*f);
    // Shrinking always fits, while growth must stay within the room left. If it does not, the file
    // keeps its size and the call still succeeds with AX = 0.
    if (f->Position <= size || f->Position - size <= dos_.Drive().Room()) {
      MarkWritten(*f);
      if (::ftruncate(f->Fd, f->Position) != 0) return dos_.Fail(r, ErrorAccessDenied);
      if (f->Position > size) dos_.Drive().Take(f->Position - size);
    }
    r.AX = 0;
    return dos_.Succeed(r);
  }
  // On a full disk AX is smaller than CX with no error set, so programs have to compare the two.
  r.AX = WriteAt(*f, r.DS, r.DX, r.CX);
  dos_.Succeed(r);
}

void DosFiles::Delete(Registers r) {
  DriveC& drive = dos_.Drive();
  DriveC::Path p = drive.Resolve(dos_.Pc().ReadString(r.DS, r.DX));
  if (p.Error != 0) return dos_.Fail(r, p.Error);
  if (p.Device || !drive.Exists(p.Dos) || drive.IsDirectory(p.Dos)) return dos_.Fail(r, ErrorFileNotFound);
  // The read-only bit has to be cleared through the attribute call before a file can be deleted.
  if ((drive.Attributes(p.Dos) & AttrReadOnly) != 0) return dos_.Fail(r, ErrorAccessDenied);
  std::error_code ec;
  std::filesystem::remove(p.Host, ec);
  drive.Forget(p.Dos);
  dos_.Succeed(r);
}

void DosFiles::Seek(Registers r) {
  OpenFile* f = FileOf(r.BX);
  if (f == nullptr) return dos_.Fail(r, ErrorInvalidHandle);
  if (r.AL > 2) return dos_.Fail(r, ErrorInvalidFunction);
  // The distance is unsigned, yet negative moves work because 32-bit addition wraps: CX:DX =
  // FFFF:FFF6 is -10, so from the end of a 100-byte file it gives 90.
  uint32_t distance = (static_cast<uint32_t>(r.CX) << 16) | r.DX;
  uint32_t base = r.AL == 0 ? 0 : r.AL == 1 ? f->Position : Size(*f);
  // Devices have no position to move; they return the one they hold.
  if (f->Dev == Device::None) f->Position = base + distance;
  r.AX = static_cast<uint16_t>(f->Position);
  r.DX = static_cast<uint16_t>(f->Position >> 16);
  dos_.Succeed(r);
}

void DosFiles::Attributes(Registers r) {
  DriveC& drive = dos_.Drive();
  DriveC::Path p = drive.Resolve(dos_.Pc().ReadString(r.DS, r.DX));
  if (p.Error != 0) return dos_.Fail(r, p.Error);
  // The root directory has no entry of its own that could hold attributes.
  if (p.Dos == "C:\\" || !drive.Exists(p.Dos)) return dos_.Fail(r, ErrorFileNotFound);
  if (r.AL == 0) {
    r.CX = drive.Attributes(p.Dos);
    r.AX = r.CX;
    return dos_.Succeed(r);
  }
  if (r.AL != 1) return dos_.Fail(r, ErrorInvalidFunction);
  // A program may not turn an entry into a directory or label, and bits above the low byte have no
  // meaning as attributes.
  if ((r.CX & (AttrVolume | AttrDirectory)) != 0 || r.CH != 0) return dos_.Fail(r, ErrorAccessDenied);
  drive.SetAttributes(p.Dos, r.CL);
  dos_.Succeed(r);
}

void DosFiles::Ioctl(Registers r) {
  uint8_t function = r.AL;
  if (function == 0x08 || function == 0x09) {  // by drive: fixed, local
    // BL is 0 for the default drive and otherwise counts from 1, so both 0 and 3 mean C:.
    uint8_t drive = r.BL == 0 ? DriveCNumber : static_cast<uint8_t>(r.BL - 1);
    if (drive != DriveCNumber) return dos_.Fail(r, ErrorInvalidDrive);
    if (function == 0x08) r.AX = 1;
    else r.DX = 0;
    return dos_.Succeed(r);
  }
  if (function == 0x0E) {  // logical drive map: one letter per drive
    r.AL = 0;
    return dos_.Succeed(r);
  }
  OpenFile* f = FileOf(r.BX);
  // The lookup above may give null, and only functions in this list are checked for it. A new case
  // that uses f has to be added here.
  bool byHandle = function == 0x00 || function == 0x01 || function == 0x06 || function == 0x07 || function == 0x0A;
  if (byHandle && f == nullptr) return dos_.Fail(r, ErrorInvalidHandle);
  switch (function) {
    case 0x00:
      r.DX = DeviceInformation(*f);
      break;
    case 0x01:  // set device information: only the raw/cooked bit of a device can change
      if (f->Dev == Device::None) return dos_.Fail(r, ErrorInvalidFunction);
      break;
    case 0x06:  // input status: a file not at its end, the console with a key waiting
      if (f->Dev == Device::None) {
        r.AL = f->Position < Size(*f) ? 0xFF : 0x00;
      } else if (f->Dev == Device::Con) {
        Machine& m = dos_.Pc();
        // The keyboard buffer is a ring, empty when its head and tail are equal, so a difference
        // means a key is waiting. Nothing is taken out of it.
        r.AL = m.ReadWord(BdaSegment, BdaKeyBufferHead) != m.ReadWord(BdaSegment, BdaKeyBufferTail) ? 0xFF : 0x00;
      } else {
        r.AL = 0xFF;
      }
      break;
    case 0x07:  // output status
      r.AL = 0xFF;
      break;
    case 0x0A:  // handle is local
      r.DX = f->Dev == Device::None ? 0 : 0x8000;
      break;
    default:
      // Functions not handled above are reported to the kernel before the call fails.
      dos_.Unsupported(r);
      return dos_.Fail(r, ErrorInvalidFunction);
  }
  dos_.Succeed(r);
}

void DosFiles::Duplicate(Registers r) {
  if (FileOf(r.BX) == nullptr) return dos_.Fail(r, ErrorInvalidHandle);
  uint16_t psp = dos_.CurrentPsp();
  int handle = FreeHandle(psp);
  if (handle < 0) return dos_.Fail(r, ErrorTooManyOpenFiles);
  uint8_t index = HandleEntry(psp, r.BX);
  // The two handles now share one entry, so a seek or read through one moves the other as well.
  ++table_[index].References;
  SetHandleEntry(psp, static_cast<uint16_t>(handle), index);
  r.AX = static_cast<uint16_t>(handle);
  dos_.Succeed(r);
}

void DosFiles::ForceDuplicate(Registers r) {
  uint16_t psp = dos_.CurrentPsp();
  // The target only has to lie inside the table; it need not be open.
  if (FileOf(r.BX) == nullptr || r.CX >= JftSize(psp)) return dos_.Fail(r, ErrorInvalidHandle);
  if (FileOf(r.CX) != nullptr) CloseEntry(HandleEntry(psp, r.CX));
  uint8_t index = HandleEntry(psp, r.BX);
  ++table_[index].References;
  SetHandleEntry(psp, r.CX, index);
  dos_.Succeed(r);
}

void DosFiles::CurrentDirectory(Registers r) {
  if (r.DL != 0 && r.DL != DriveCNumber + 1) return dos_.Fail(r, ErrorInvalidDrive);
  const std::string& cwd = dos_.Drive().CurrentDirectory();
  // The extra byte is the closing zero, which alone is written when the current directory is the
  // root.
  dos_.Pc().WriteBlock(r.DS, r.SI, cwd.c_str(), cwd.size() + 1);
  r.AX = 0x0100;
  dos_.Succeed(r);
}

// The search state lives in the reserved first 21 bytes of the DTA: the drive,
// the name template, the attributes, the next entry and which directory.
void DosFiles::FindFirst(Registers r) {
  DriveC::Path p = dos_.Drive().Resolve(dos_.Pc().ReadString(r.DS, r.DX), true);
  // For a search, a missing file means there are no matches, so the error becomes no more files.
  // Other path errors pass through.
  if (p.Error != 0) return dos_.Fail(r, p.Error == ErrorFileNotFound ? static_cast<uint16_t>(ErrorNoMoreFiles) : p.Error);
  // A path does not fit in the reserved bytes, so the DTA gets an index into this list.
  // Directories are added at the end and used again, which keeps indices stored in older DTAs
  // valid.
  auto it = std::find(searchDirectories_.begin(), searchDirectories_.end(), p.Directory);
  if (it == searchDirectories_.end()) it = searchDirectories_.insert(it, p.Directory);
  uint16_t directory = static_cast<uint16_t>(it - searchDirectories_.begin());
  FarPtr dta = dos_.Dta();
  Machine& m = dos_.Pc();
  NameTemplate pattern = ToTemplate(p.Name);
  m.WriteByte(dta.Segment, dta.Offset, DriveCNumber + 1);
  m.WriteBlock(dta.Segment, static_cast<uint16_t>(dta.Offset + 1), pattern.data(), 11);
  m.WriteByte(dta.Segment, static_cast<uint16_t>(dta.Offset + 0x0C), r.CL);
  // The search starts at entry 0; FindMatch moves this number on after each match.
  m.WriteWord(dta.Segment, static_cast<uint16_t>(dta.Offset + 0x0D), 0);
  m.WriteWord(dta.Segment, static_cast<uint16_t>(dta.Offset + 0x0F), directory);
  if (!FindMatch(dta.Segment, dta.Offset)) return dos_.Fail(r, ErrorNoMoreFiles);
  r.AX = 0;
  dos_.Succeed(r);
}

void DosFiles::FindNext(Registers r) {
  // All progress is read back from the DTA, so a program can run several searches side by side by
  // switching DTAs.
  FarPtr dta = dos_.Dta();
  uint16_t directory = dos_.Pc().ReadWord(dta.Segment, static_cast<uint16_t>(dta.Offset + 0x0F));
  // The index comes from program memory and may be anything, so it is checked before FindMatch
  // uses it.
  if (directory >= searchDirectories_.size()) return dos_.Fail(r, ErrorNoMoreFiles);
  if (!FindMatch(dta.Segment, dta.Offset)) return dos_.Fail(r, ErrorNoMoreFiles);
  r.AX = 0;
  dos_.Succeed(r);
}

bool DosFiles::FindMatch(uint16_t segment, uint16_t offset) {
  Machine& m = dos_.Pc();
  NameTemplate pattern(11, ' ');
  m.ReadBlock(segment, static_cast<uint16_t>(offset + 1), pattern.data(), 11);
  uint8_t attributes = m.ReadByte(segment, static_cast<uint16_t>(offset + 0x0C));
  uint16_t next = m.ReadWord(segment, static_cast<uint16_t>(offset + 0x0D));
  // The index is used unchecked, so callers must make sure it lies within the list.
  const std::string& directory = searchDirectories_[m.ReadWord(segment, static_cast<uint16_t>(offset + 0x0F))];
  if (attributes == AttrVolume) return false;  // the drive has no volume label
  // The directory is listed anew on each call and the stored number counts into that listing, so
  // it relies on List keeping a fixed order.
  std::vector<DriveC::Entry> entries = dos_.Drive().List(directory);
  for (size_t i = next; i < entries.size(); ++i) {
    const DriveC::Entry& e = entries[i];
    // An entry is passed over if it is hidden, system or a directory and the search did not ask
    // for that. Read-only and archive bits never exclude a file.
    if ((e.Attributes & (AttrHidden | AttrSystem | AttrDirectory) & ~attributes) != 0) continue;
    if (!Matches(pattern, ToTemplate(e.Name))) continue;
    // The next call begins just after this match.
    m.WriteWord(segment, static_cast<uint16_t>(offset + 0x0D), static_cast<uint16_t>(i + 1));
    m.WriteByte(segment, static_cast<uint16_t>(offset + 0x15), e.Attributes);
    m.WriteWord(segment, static_cast<uint16_t>(offset + 0x16), e.Time);
    m.WriteWord(segment, static_cast<uint16_t>(offset + 0x18), e.Date);
    m.WriteWord(segment, static_cast<uint16_t>(offset + 0x1A), static_cast<uint16_t>(e.Size));
    m.WriteWord(segment, static_cast<uint16_t>(offset + 0x1C), static_cast<uint16_t>(e.Size >> 16));
    // Twelve characters hold the longest 8.3 name with its dot, and the thirteenth byte stays zero
    // to end the string.
    char name[13] = {};
    e.Name.copy(name, 12);
    m.WriteBlock(segment, static_cast<uint16_t>(offset + 0x1E), name, sizeof name);
    return true;
  }
  // Storing the end of the list keeps a further call from going over the same entries again.
  m.WriteWord(segment, static_cast<uint16_t>(offset + 0x0D), static_cast<uint16_t>(entries.size()));
  return false;
}

void DosFiles::Rename(Registers r) {
  DriveC& drive = dos_.Drive();
  DriveC::Path from = drive.Resolve(dos_.Pc().ReadString(r.DS, r.DX));
  DriveC::Path to = drive.Resolve(dos_.Pc().ReadString(r.ES, r.DI));
  if (from.Error != 0) return dos_.Fail(r, from.Error);
  if (to.Error != 0) return dos_.Fail(r, static_cast<uint16_t>(ErrorPathNotFound));
  if (from.Device || !drive.Exists(from.Dos)) return dos_.Fail(r, ErrorFileNotFound);
  // A rename never replaces an existing file.
  if (to.Device || drive.Exists(to.Dos)) return dos_.Fail(r, ErrorAccessDenied);
  drive.Rename(from.Dos, to.Dos);
  dos_.Succeed(r);
}

void DosFiles::DateTime(Registers r) {
  OpenFile* f = FileOf(r.BX);
  if (f == nullptr) return dos_.Fail(r, ErrorInvalidHandle);
  if (r.AL > 1) return dos_.Fail(r, ErrorInvalidFunction);
  if (f->Dev != Device::None) {
    r.CX = 0;
    r.DX = 0;
    return dos_.Succeed(r);
  }
  if (r.AL == 0) {
    // A file with unstamped writes reports the present time, since closing it would stamp it so;
    // otherwise the stored stamp counts. The date is in the high word.
    uint32_t stamp = f->Written ? dos_.FileDate() << 16 | dos_.FileTime() : dos_.Drive().StampOf(f->Dos);
    r.CX = static_cast<uint16_t>(stamp);
    r.DX = static_cast<uint16_t>(stamp >> 16);
  } else {
    dos_.Drive().SetStamp(f->Dos, static_cast<uint32_t>(r.DX) << 16 | r.CX);
    f->Written = false;  // the stamp given stays when the file is closed
  }
  dos_.Succeed(r);
}

// Appends an eight-digit name to the directory path at DS:DX.
void DosFiles::CreateTemporary(Registers r) {
  Machine& m = dos_.Pc();
  std::string directory = m.ReadString(r.DS, r.DX);
  for (;;) {
    char name[9];
    // The counter goes up on each try, so a name in use leads to the next one: a count of 1Ah
    // gives 0000001A.
    std::snprintf(name, sizeof name, "%08X", ++temporaryCounter_);
    std::string path = directory;
    // No backslash goes after a bare "C:", as that would turn the drive's current directory into
    // the root. An empty path also stays relative.
    if (!path.empty() && path.back() != '\\' && path.back() != ':') path += '\\';
    path += name;
    DriveC::Path p = dos_.Drive().Resolve(path);
    if (p.Error != 0) return dos_.Fail(r, ErrorPathNotFound);
    if (dos_.Drive().Exists(p.Dos)) continue;
    // The full path goes back to the program, so its buffer needs room for up to nine more
    // characters than it passed in.
    m.WriteBlock(r.DS, r.DX, path.c_str(), path.size() + 1);
    return OpenHandle(r, p, 2, true, static_cast<uint8_t>(r.CX & 0x27));
  }
}

void DosFiles::CreateNew(Registers r) {
  DriveC::Path p = dos_.Drive().Resolve(dos_.Pc().ReadString(r.DS, r.DX));
  if (p.Error != 0) return dos_.Fail(r, p.Error == ErrorFileNotFound ? static_cast<uint16_t>(ErrorPathNotFound) : p.Error);
  // Device names are let through, as opening one cannot overwrite a file.
  if (!p.Device && dos_.Drive().Exists(p.Dos)) return dos_.Fail(r, ErrorFileExists);
  OpenHandle(r, p, 2, true, static_cast<uint8_t>(r.CX & 0x27));
}

// Region locks as with file sharing loaded: overlapping locks conflict.
void DosFiles::Lock(Registers r) {
  OpenFile* f = FileOf(r.BX);
  if (f == nullptr) return dos_.Fail(r, ErrorInvalidHandle);
  if (r.AL > 1) return dos_.Fail(r, ErrorInvalidFunction);
  uint32_t offset = static_cast<uint32_t>(r.CX) << 16 | r.DX;
  uint32_t length = static_cast<uint32_t>(r.SI) << 16 | r.DI;
  std::vector<std::pair<uint32_t, uint32_t>> all;
  // Locks are gathered from all open entries with the same file name, this one included, so a
  // second lock on a region conflicts even through the same handle.
  for (const OpenFile& other : table_)
    if (other.References > 0 && other.Dos == f->Dos) all.insert(all.end(), other.Locks.begin(), other.Locks.end());
  if (r.AL == 0) {
    // Regions include their start but not their end: a lock at 100 of length 50 conflicts with one
    // at 149 but not with one at 150.
    for (const auto& [at, size] : all)
      if (offset < at + size && at < offset + length) return dos_.Fail(r, ErrorLockViolation);
    f->Locks.emplace_back(offset, length);
  } else {
    // An unlock must name the exact offset and length of a lock made through this entry; a part of
    // a region cannot be released.
    auto it = std::find(f->Locks.begin(), f->Locks.end(), std::make_pair(offset, length));
    if (it == f->Locks.end()) return dos_.Fail(r, ErrorLockViolation);
    f->Locks.erase(it);
  }
  dos_.Succeed(r);
}

void DosFiles::Commit(Registers r) {
  OpenFile* f = FileOf(r.BX);
  if (f == nullptr) return dos_.Fail(r, ErrorInvalidHandle);
  // Devices have nothing to flush and simply succeed.
  if (f->Fd >= 0) {
    ::fsync(f->Fd);
    // Listings show the new size from here on, although the file stays open.
    UpdateEntry(*f);
  }
  dos_.Succeed(r);
}

// DX: bit 0 open an existing file, bit 1 replace it, bit 4 create a missing one.
void DosFiles::ExtendedOpen(Registers r) {
  if (r.AL != 0) return dos_.Fail(r, ErrorInvalidFunction);
  DriveC::Path p = dos_.Drive().Resolve(dos_.Pc().ReadString(r.DS, r.SI));
  if (p.Error != 0) return dos_.Fail(r, p.Error);
  bool exists = p.Device || dos_.Drive().Exists(p.Dos);
  // The low half of DL says what to do with an existing file and the high half what to do with a
  // missing one. DL = 12h replaces the first and creates the second; DL = 01h opens only what
  // exists.
  uint8_t action = exists ? static_cast<uint8_t>(r.DL & 0x0F) : static_cast<uint8_t>(r.DL >> 4);
  if (action == 0) return dos_.Fail(r, exists ? static_cast<uint16_t>(ErrorFileExists) : static_cast<uint16_t>(ErrorFileNotFound));
  bool create = !exists || action == 2;
  // CX tells the program what happened: 1 opened, 2 created, 3 replaced.
  uint16_t taken = !exists ? 2 : action == 2 ? 3 : 1;
  int handle = FreeHandle(dos_.CurrentPsp());
  if (handle < 0) return dos_.Fail(r, ErrorTooManyOpenFiles);
  uint16_t error = 0;
  // A device counts as existing and is only ever opened, even when the action asks for
  // replacement.
  uint8_t index = OpenEntry(p, r.BL, create && !p.Device, static_cast<uint8_t>(r.CX & 0x27), error);
  if (index == NoFile) return dos_.Fail(r, error);
  table_[index].Mode = r.BL;
  SetHandleEntry(dos_.CurrentPsp(), static_cast<uint16_t>(handle), index);
  r.AX = static_cast<uint16_t>(handle);
  r.CX = taken;
  dos_.Succeed(r);
}

}  // namespace testbed
