// DOS error codes, and the class, suggested action and locus that function
// 59h reports with each.
#pragma once
#include <stdint.h>

namespace testbed {

enum DosError : uint16_t {
  ErrorInvalidFunction = 0x01,
  ErrorFileNotFound = 0x02,
  ErrorPathNotFound = 0x03,
  ErrorTooManyOpenFiles = 0x04,
  ErrorAccessDenied = 0x05,
  ErrorInvalidHandle = 0x06,
  ErrorMcbDestroyed = 0x07,
  ErrorNotEnoughMemory = 0x08,
  ErrorInvalidBlock = 0x09,
  ErrorInvalidFormat = 0x0B,
  ErrorInvalidAccess = 0x0C,
  ErrorInvalidDrive = 0x0F,
  ErrorCurrentDirectory = 0x10,
  ErrorNotSameDevice = 0x11,
  ErrorNoMoreFiles = 0x12,
  ErrorFirstCritical = 0x13,  // critical errors: 13h + the INT 24h code in DI
  ErrorDriveNotReady = 0x15,
  ErrorLockViolation = 0x21,
  ErrorFileExists = 0x50,
  ErrorFailOnInt24 = 0x53,
};

// Where an error happened, as 59h reports it in CH.
enum ErrorLocus : uint8_t {
  LocusUnknown = 1,
  LocusBlockDevice = 2,
  LocusNetwork = 3,
  LocusSerialDevice = 4,
  LocusMemory = 5,
};

struct ErrorClassification {
  uint8_t Class = 0;   // BH
  uint8_t Action = 0;  // BL
  uint8_t Locus = 0;   // CH
};

// The locus a function sets on entry, which errors of "the call's" locus keep.
ErrorLocus LocusOfFunction(uint8_t function);

// What DOS reports for an error that function `function` met.
ErrorClassification Classify(uint16_t error, uint8_t function);

}  // namespace testbed
