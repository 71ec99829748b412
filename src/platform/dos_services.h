// Typed DOS services. Texts and buffers are ours (native pointers); names are
// NUL-terminated. Failures give the DOS error code.
#pragma once
#include <stdint.h>

#include "platform/far_memory.h"

// Success, with a value (a handle, a count, attributes), or a DOS error code.
struct DosResult {
  bool Ok;
  uint16_t Value;
};

enum class SeekOrigin : uint8_t { Start = 0, Current = 1, End = 2 };

constexpr uint8_t OpenReadWrite = 0x02;
constexpr uint16_t AttrReadOnly = 0x01;
constexpr uint16_t StandardOutput = 1;

DosResult DosCreateFile(const char* name, uint16_t attributes);   // 3Ch
DosResult DosOpenFile(const char* name, uint8_t mode);            // 3Dh
bool DosCloseFile(uint16_t handle);                               // 3Eh
DosResult DosWriteFile(uint16_t handle, const void* data, uint16_t count);  // 40h: bytes written
bool DosSeekFile(uint16_t handle, SeekOrigin origin, int32_t offset);       // 42h
DosResult DosGetAttributes(const char* name);                     // 4300h
bool DosSetAttributes(const char* name, uint16_t attributes);     // 4301h

FarPtr DosGetVector(uint8_t intNo);                 // 35h
void DosSetVector(uint8_t intNo, FarPtr handler);   // 25h
FarPtr DosGetDta();                                 // 2Fh
void DosSetDta(FarPtr dta);                         // 1Ah
uint16_t DosGetPsp();                               // 51h
void DosSetPsp(uint16_t psp);                       // 50h
uint8_t DosGetBreak();                              // 3300h
void DosSetBreak(uint8_t on);                       // 3301h
uint16_t DosGetVersion();                           // 30h: major << 8 | minor
FarPtr DosInDosAddress();                           // 34h
FarPtr DosSwappableDataArea();                      // 5D06h: DS:SI as DOS left them, to be checked
uint16_t DosExtendedError();                        // 59h: the error code

// DOS's extended-error state (DOS 3.1 and later), as the parameter list of
// 5D0Ah holds it: the registers 59h gave (the error in AX, class and action
// in BX, locus in CH, ES:DI), then 0, the computer (0: this one) and the PSP
// that is to be current.
struct DosErrorState {
  uint16_t Registers[8];  // AX, BX, CX, DX, SI, DI, DS, ES
  uint16_t Zero;
  uint16_t Computer;
  uint16_t Psp;
};
void DosSaveExtendedError(DosErrorState& state);                // 59h
void DosRestoreExtendedError(DosErrorState& state, uint16_t psp);  // 5D0Ah; psp: the current PSP
uint8_t DosCurrentDrive();                          // 19h: 0 = A
// 47h: the current directory of a drive (0 = default), without drive and
// leading backslash, into a buffer of at least 64 bytes.
bool DosCurrentDirectory(uint8_t drive, char* buffer);
bool DosDriveAnswers(uint8_t drive);                // 36h: AX is not FFFFh (1 = A)
uint8_t DosReadKeyNoEcho();                         // 08h
bool DosFreeMemory(uint16_t segment);               // 49h
// 31h: ends the program and keeps its memory; returns only if DOS refuses.
void DosKeepProcess(uint16_t paragraphs, uint8_t exitCode);
