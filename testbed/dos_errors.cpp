// The extended error table: class, action and locus for each error code.
#include "testbed/dos_errors.h"

#include "testbed/dos_fcb.h"

namespace testbed {
namespace {

constexpr uint8_t CallLocus = 0;  // the locus the failing call set

struct Row {
  uint16_t Error;
  uint8_t Class;
  uint8_t Action;
  uint8_t Locus;
};

// Classes: 1 out of resource, 2 temporary, 3 authorization, 4 internal,
// 5 hardware, 7 application, 8 not found, 9 bad format, 10 locked, 11 media,
// 12 already exists, 13 unknown. Actions: 1 retry, 2 delay and retry,
// 3 ask the user, 4 abort with clean-up, 5 abort at once, 7 retry after the user acts.
constexpr Row Table[] = {
    {0x01, 7, 4, CallLocus},  // invalid function
    {0x02, 8, 3, 2},          // file not found
    {0x03, 8, 3, 2},          // path not found
    {0x04, 1, 4, 1},          // too many open files
    {0x05, 3, 3, CallLocus},  // access denied
    {0x06, 7, 4, 1},          // invalid handle
    {0x07, 7, 5, 5},          // memory control blocks destroyed
    {0x08, 1, 4, 5},          // not enough memory
    {0x09, 7, 4, 5},          // invalid memory block
    {0x0A, 7, 4, 5},          // bad environment
    {0x0B, 9, 3, 1},          // bad format
    {0x0C, 7, 4, 1},          // invalid access code
    {0x0D, 9, 4, 1},          // invalid data
    {0x0F, 8, 3, 2},          // invalid drive
    {0x10, 3, 3, 2},          // attempt to remove the current directory
    {0x11, 13, 3, 2},         // not the same device
    {0x12, 8, 3, 2},          // no more files
    {0x13, 11, 7, 2},         // write-protected disk
    {0x14, 4, 5, 1},          // unknown unit
    {0x15, 5, 7, CallLocus},  // drive not ready
    {0x16, 4, 5, 1},          // unknown command
    {0x17, 11, 4, 2},         // CRC error
    {0x18, 4, 5, 1},          // bad request length
    {0x19, 5, 1, 2},          // seek error
    {0x1A, 11, 7, 2},         // not a DOS disk
    {0x1B, 11, 4, 2},         // sector not found
    {0x1C, 2, 7, 4},          // out of paper
    {0x1D, 5, 4, CallLocus},  // write fault
    {0x1E, 5, 4, CallLocus},  // read fault
    {0x1F, 13, 4, CallLocus}, // general failure
    {0x20, 10, 2, 2},         // sharing violation
    {0x21, 10, 2, 2},         // lock violation
    {0x24, 1, 4, 5},          // sharing buffer exceeded
    {0x32, 9, 3, 3},          // not supported
    {0x50, 12, 3, 2},         // file exists
    {0x52, 1, 4, 2},          // cannot make directory entry
    {0x53, 13, 4, 1},         // fail on INT 24h
    {0x54, 1, 4, CallLocus},  // out of structures
    {0x55, 12, 3, 3},         // already assigned
    {0x56, 3, 3, 1},          // invalid password
    {0x57, 9, 3, 1},          // invalid parameter
};

}  // namespace

// Functions that work on files, directories, handles and drives report
// errors at the block device; the memory functions at memory.
ErrorLocus LocusOfFunction(uint8_t f) {
  if (f == 0x48 || f == 0x49 || f == 0x4A || f == 0x58) return LocusMemory;
  bool files = (f >= 0x39 && f <= 0x47) || f == 0x4B || f == 0x4E || f == 0x4F || f == 0x56 || f == 0x57 ||
               (f >= 0x5A && f <= 0x5C) || f == 0x68 || f == 0x6C;
  return IsFcbFunction(f) || files || f == 0x36 ? LocusBlockDevice : LocusUnknown;
}

ErrorClassification Classify(uint16_t error, uint8_t function) {
  for (const Row& row : Table) {
    if (row.Error != error) continue;
    uint8_t locus = row.Locus == CallLocus ? static_cast<uint8_t>(LocusOfFunction(function)) : row.Locus;
    return ErrorClassification{row.Class, row.Action, locus};
  }
  return ErrorClassification{13, 4, LocusUnknown};  // unknown
}

}  // namespace testbed
