// Handle file services: the system file table, each program's handle table
// in its PSP, and functions 39h-47h, 4Eh/4Fh, 56h, 57h, 5Ah-5Ch, 68h, 6Ch.
#pragma once
#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

#include "testbed/dos_drive.h"
#include "platform/far_memory.h"
#include "testbed/registers.h"

namespace testbed {

class DosKernel;

enum class Device : uint8_t { None, Con, Aux, Prn, Nul };

// One entry of the system file table, shared by every handle that refers to it.
struct OpenFile {
  int References = 0;
  Device Dev = Device::None;
  std::string Dos;
  int Fd = -1;
  uint32_t Position = 0;
  uint8_t Mode = 0;  // access in bits 0-2, sharing 4-6, no inheritance bit 7
  bool Written = false;
  std::vector<std::pair<uint32_t, uint32_t>> Locks;  // offset, length
};

constexpr uint8_t NoFile = 0xFF;  // an unused handle-table entry

class DosFiles {
 public:
  explicit DosFiles(DosKernel& dos);
  ~DosFiles();

  // The system file table entries of the three standard devices, and the
  // handle table a new process gets from its parent.
  void SetUpStandardHandles(uint16_t psp);
  void InheritHandles(uint16_t parentPsp, uint16_t childPsp);
  void CloseAll(uint16_t psp);

  // Opens or creates a file for the FCB functions and the handle
  // functions alike; returns the table index, or NoFile with error set.
  uint8_t OpenEntry(const DriveC::Path& path, uint8_t mode, bool create, uint8_t attributes, uint16_t& error);
  OpenFile& Entry(uint8_t index) { return table_[index]; }
  void Release(uint8_t index);
  uint32_t Size(const OpenFile& file) const;
  // Reads or writes at the file's position and moves it; returns the bytes moved.
  uint16_t ReadAt(OpenFile& file, uint16_t segment, uint16_t offset, uint16_t count);
  uint16_t WriteAt(OpenFile& file, uint16_t segment, uint16_t offset, uint16_t count);
  // A file is about to change: its directory entry keeps the old size until
  // the file is closed or committed.
  void MarkWritten(OpenFile& file);
  // What the console functions write: to handle 1 of the current process,
  // wherever it has been redirected; nothing when it is closed or read-only.
  void WriteStandardOutput(const std::string& bytes);

  // The table entry behind a handle of the current process, or nullptr.
  OpenFile* FileOf(uint16_t handle);

  void MakeDirectory(Registers r);
  void RemoveDirectory(Registers r);
  void ChangeDirectory(Registers r);
  void Create(Registers r);
  void Open(Registers r);
  void Close(Registers r);
  void Read(Registers r);
  void Write(Registers r);
  void Delete(Registers r);
  void Seek(Registers r);
  void Attributes(Registers r);
  void Ioctl(Registers r);
  void Duplicate(Registers r);
  void ForceDuplicate(Registers r);
  void CurrentDirectory(Registers r);
  void FindFirst(Registers r);
  void FindNext(Registers r);
  void Rename(Registers r);
  void DateTime(Registers r);
  void CreateTemporary(Registers r);
  void CreateNew(Registers r);
  void Lock(Registers r);
  void Commit(Registers r);
  void ExtendedOpen(Registers r);

 private:
  uint16_t JftSize(uint16_t psp) const;
  FarPtr Jft(uint16_t psp) const;
  int FreeHandle(uint16_t psp) const;
  uint8_t HandleEntry(uint16_t psp, uint16_t handle) const;
  void SetHandleEntry(uint16_t psp, uint16_t handle, uint8_t index);
  int NewEntry();
  void OpenHandle(Registers r, const DriveC::Path& path, uint8_t mode, bool create, uint8_t attributes);
  bool FindMatch(uint16_t dtaSegment, uint16_t dtaOffset);
  void CloseEntry(uint8_t index);
  uint16_t Put(OpenFile& file, const std::string& bytes);
  void UpdateEntry(OpenFile& file);

  DosKernel& dos_;
  std::vector<OpenFile> table_;
  std::vector<std::string> searchDirectories_;
  uint32_t temporaryCounter_ = 0;
};

}  // namespace testbed
