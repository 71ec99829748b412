// Typed DOS services over DosCall. Those only an installing program uses
// go with its code, after the resident part.
#include "platform/dos_services.h"

#include "platform/int_call.h"
#include "platform/own_buffer.h"
#include "platform/sections.h"
#ifdef VUZ_TARGET_DOS
#include "resident/guard_flags.h"
#endif

namespace {

uint16_t Length(const char* text) {
  uint16_t length = 0;
  while (text[length] != '\0') ++length;
  return length;
}

// DS:DX = the text, with its NUL.
void PointAtName(RegisterFrame& regs, const char* name) {
  const FarPtr at = LendBuffer(name, static_cast<uint16_t>(Length(name) + 1));
  regs.DS = at.Segment;
  regs.DX = at.Offset;
}

// The call, with the carry flag as Ok and AX (the error code on failure).
DosResult CallForResult(RegisterFrame& regs) {
  DosCall(regs);
  return DosResult{!CallFailed(regs), regs.AX};
}

DosResult CallWithName(uint16_t ax, const char* name, uint16_t cx) {
  RegisterFrame regs = ServiceFrame(ax);
  regs.CX = cx;
  PointAtName(regs, name);
  return CallForResult(regs);
}

// A call that takes nothing but AX and DX; every register comes back.
RegisterFrame CallWithAxDx(uint16_t ax, uint16_t dx = 0) {
  RegisterFrame regs = ServiceFrame(ax);
  regs.DX = dx;
  DosCall(regs);
  return regs;
}

}  // namespace

DosResult DosCreateFile(const char* name, uint16_t attributes) { return CallWithName(0x3C00, name, attributes); }

DosResult DosOpenFile(const char* name, uint8_t mode) { return CallWithName(static_cast<uint16_t>(0x3D00 | mode), name, 0); }

bool DosCloseFile(uint16_t handle) {
  RegisterFrame regs = ServiceFrame(0x3E00);
  regs.BX = handle;
  return CallForResult(regs).Ok;
}

DosResult DosWriteFile(uint16_t handle, const void* data, uint16_t count) {
  RegisterFrame regs = ServiceFrame(0x4000);
  regs.BX = handle;
  regs.CX = count;
  const FarPtr at = LendBuffer(data, count);
  regs.DS = at.Segment;
  regs.DX = at.Offset;
  return CallForResult(regs);
}

bool DosSeekFile(uint16_t handle, SeekOrigin origin, int32_t offset) {
  RegisterFrame regs = ServiceFrame(static_cast<uint16_t>(0x4200 | static_cast<uint8_t>(origin)));
  regs.BX = handle;
  regs.CX = static_cast<uint16_t>(static_cast<uint32_t>(offset) >> 16);
  regs.DX = static_cast<uint16_t>(offset);
  return CallForResult(regs).Ok;
}

InstallerCode DosResult DosGetAttributes(const char* name) {
  RegisterFrame regs = ServiceFrame(0x4300);
  PointAtName(regs, name);
  DosCall(regs);
  return CallFailed(regs) ? DosResult{false, regs.AX} : DosResult{true, regs.CX};
}

InstallerCode bool DosSetAttributes(const char* name, uint16_t attributes) { return CallWithName(0x4301, name, attributes).Ok; }

FarPtr DosGetVector(uint8_t intNo) {
  const RegisterFrame regs = CallWithAxDx(static_cast<uint16_t>(0x3500 | intNo));
  return MakeFarPtr(regs.ES, regs.BX);
}

void DosSetVector(uint8_t intNo, FarPtr handler) {
  RegisterFrame regs = ServiceFrame(static_cast<uint16_t>(0x2500 | intNo));
  regs.DS = handler.Segment;
  regs.DX = handler.Offset;
  DosCall(regs);
}

FarPtr DosGetDta() {
  const RegisterFrame regs = CallWithAxDx(0x2F00);
  return MakeFarPtr(regs.ES, regs.BX);
}

void DosSetDta(FarPtr dta) {
  RegisterFrame regs = ServiceFrame(0x1A00);
  regs.DS = dta.Segment;
  regs.DX = dta.Offset;
  DosCall(regs);
}

#ifdef VUZ_TARGET_DOS
// On every logged call: one INT, which changes only BX, rather than a frame;
// raising the guard byte as DosCall does.
uint16_t DosGetPsp() {
  uint16_t psp;
  asm volatile("incb %[own]\n\tint $0x21\n\tdecb %[own]"
               : "=b"(psp), [own] "+m"(GuardFlags.OwnDosCall)
               : "a"(0x5100)
               : "cc", "memory");
  return psp;
}
#else
uint16_t DosGetPsp() { return CallWithAxDx(0x5100).BX; }
#endif

void DosSetPsp(uint16_t psp) {
  RegisterFrame regs = ServiceFrame(0x5000);
  regs.BX = psp;
  DosCall(regs);
}

uint8_t DosGetBreak() { return CallWithAxDx(0x3300).DL; }

void DosSetBreak(uint8_t on) { CallWithAxDx(0x3301, on); }

InstallerCode uint16_t DosGetVersion() {
  const RegisterFrame regs = CallWithAxDx(0x3000);
  return static_cast<uint16_t>(regs.AL << 8 | regs.AH);
}

InstallerCode FarPtr DosInDosAddress() {
  const RegisterFrame regs = CallWithAxDx(0x3400);
  return MakeFarPtr(regs.ES, regs.BX);
}

// Some DOSes leave the carry as it was sent, so only the caller can tell the
// area from the DS:SI sent (our segment, 0), by what it finds there.
InstallerCode FarPtr DosSwappableDataArea() {
  const RegisterFrame regs = CallWithAxDx(0x5D06);
  return MakeFarPtr(regs.DS, regs.SI);
}

uint16_t DosExtendedError() { return CallWithAxDx(0x5900).AX; }

// The list runs from AX to ES, the frame from ES to AX.
void DosSaveExtendedError(DosErrorState& state) {
  const RegisterFrame regs = CallWithAxDx(0x5900);
  const char* words = reinterpret_cast<const char*>(&regs);
  for (uint8_t i = 0; i != 8; ++i) __builtin_memcpy(&state.Registers[i], words + 2 * (8 - i), 2);
}

void DosRestoreExtendedError(DosErrorState& state, uint16_t psp) {
  state.Psp = psp;
  RegisterFrame regs = ServiceFrame(0x5D0A);
  const FarPtr at = LendBuffer(&state, sizeof state);
  regs.DS = at.Segment;
  regs.DX = at.Offset;
  DosCall(regs);
}

InstallerCode uint8_t DosCurrentDrive() { return CallWithAxDx(0x1900).AL; }

InstallerCode bool DosCurrentDirectory(uint8_t drive, char* buffer) {
  constexpr uint16_t Size = 64;
  RegisterFrame regs = ServiceFrame(0x4700);
  regs.DL = drive;
  const FarPtr at = LendBuffer(buffer, Size);
  regs.DS = at.Segment;
  regs.SI = at.Offset;
  DosCall(regs);
  ReturnBuffer(buffer, at, Size);
  return !CallFailed(regs);
}

InstallerCode bool DosDriveAnswers(uint8_t drive) { return CallWithAxDx(0x3600, drive).AX != 0xFFFF; }

InstallerCode uint8_t DosReadKeyNoEcho() { return CallWithAxDx(0x0800).AL; }

bool DosFreeMemory(uint16_t segment) {
  RegisterFrame regs = ServiceFrame(0x4900);
  regs.ES = segment;
  return CallForResult(regs).Ok;
}

// Not through DosCall: the copy that stays must not keep its guard byte raised.
InstallerCode void DosKeepProcess(uint16_t paragraphs, uint8_t exitCode) {
  RegisterFrame regs = ServiceFrame(static_cast<uint16_t>(0x3100 | exitCode));
  regs.DX = paragraphs;
  IntCall(0x21, regs);
}
