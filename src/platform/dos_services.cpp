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

// A name for DS:DX, with its NUL.
FarPtr LendName(const char* name) { return LendBuffer(name, static_cast<uint16_t>(Length(name) + 1)); }

// The services take their registers as arguments rather than each building
// a frame of its own. What DosCallAt and DosCallWith return is a DosResult
// bit for bit: Ok in the low byte, AX in the high word.
static_assert(sizeof(DosResult) == 4 && __builtin_offsetof(DosResult, Value) == 2);

// DS:DX = `at`, ES = DS.
[[gnu::always_inline]] inline DosResult CallAt(uint16_t ax, FarPtr at, uint16_t cx = 0, uint16_t bx = 0) {
  return __builtin_bit_cast(DosResult, DosCallAt(ax, __builtin_bit_cast(uint32_t, at), cx, bx));
}

// DS = ES = our segment.
[[gnu::always_inline]] inline DosResult CallWith(uint16_t ax, uint16_t dx = 0, uint16_t cx = 0, uint16_t bx = 0) {
  return __builtin_bit_cast(DosResult, DosCallWith(ax, dx, cx, bx));
}

[[gnu::noinline]] DosResult CallWithName(uint16_t ax, const char* name, uint16_t cx = 0) {
  return CallAt(ax, LendName(name), cx);
}

// A call that takes nothing but AX and DX; every register comes back.
[[gnu::noinline]] RegisterFrame CallWithAxDx(uint16_t ax, uint16_t dx = 0) {
  RegisterFrame regs = ServiceFrame(ax);
  regs.DX = dx;
  DosCall(regs);
  return regs;
}

// A call that answers with a far address in ES:BX.
[[gnu::noinline]] FarPtr CallForEsBx(uint16_t ax) {
  const RegisterFrame regs = CallWithAxDx(ax);
  return MakeFarPtr(regs.ES, regs.BX);
}

}  // namespace

DosResult DosCreateFile(const char* name, uint16_t attributes) { return CallWithName(0x3C00, name, attributes); }

DosResult DosOpenFile(const char* name, uint8_t mode) { return CallWithName(static_cast<uint16_t>(0x3D00 | mode), name); }

bool DosCloseFile(uint16_t handle) { return CallWith(0x3E00, 0, 0, handle).Ok; }

DosResult DosWriteFile(uint16_t handle, const void* data, uint16_t count) {
  return CallAt(0x4000, LendBuffer(data, count), count, handle);
}

bool DosSeekFile(uint16_t handle, SeekOrigin origin, int32_t offset) {
  return CallWith(static_cast<uint16_t>(0x4200 | static_cast<uint8_t>(origin)), static_cast<uint16_t>(offset),
                  static_cast<uint16_t>(static_cast<uint32_t>(offset) >> 16), handle)
      .Ok;
}

InstallerCode DosResult DosGetAttributes(const char* name) {
  RegisterFrame regs = ServiceFrame(0x4300);
  const FarPtr at = LendName(name);
  regs.DS = at.Segment;
  regs.DX = at.Offset;
  DosCall(regs);
  return CallFailed(regs) ? DosResult{false, regs.AX} : DosResult{true, regs.CX};
}

InstallerCode bool DosSetAttributes(const char* name, uint16_t attributes) { return CallWithName(0x4301, name, attributes).Ok; }

FarPtr DosGetVector(uint8_t intNo) { return CallForEsBx(static_cast<uint16_t>(0x3500 | intNo)); }

void DosSetVector(uint8_t intNo, FarPtr handler) { CallAt(static_cast<uint16_t>(0x2500 | intNo), handler); }

FarPtr DosGetDta() { return CallForEsBx(0x2F00); }

void DosSetDta(FarPtr dta) { CallAt(0x1A00, dta); }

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

void DosSetPsp(uint16_t psp) { CallWith(0x5000, 0, 0, psp); }

uint8_t DosGetBreak() { return CallWithAxDx(0x3300).DL; }

void DosSetBreak(uint8_t on) { CallWith(0x3301, on); }

InstallerCode uint16_t DosGetVersion() { return __builtin_bswap16(CallWith(0x3000).Value); }

InstallerCode FarPtr DosInDosAddress() { return CallForEsBx(0x3400); }

// Some DOSes leave the carry as it was sent, so only the caller can tell the
// area from the DS:SI sent (our segment, 0), by what it finds there.
InstallerCode FarPtr DosSwappableDataArea() {
  const RegisterFrame regs = CallWithAxDx(0x5D06);
  return MakeFarPtr(regs.DS, regs.SI);
}

uint16_t DosExtendedError() { return CallWith(0x5900).Value; }

// The list runs from AX to ES, the frame from ES to AX.
void DosSaveExtendedError(DosErrorState& state) {
  const RegisterFrame regs = CallWithAxDx(0x5900);
  const char* words = reinterpret_cast<const char*>(&regs);
  for (uint8_t i = 0; i != 8; ++i) __builtin_memcpy(&state.Registers[i], words + 2 * (8 - i), 2);
}

void DosRestoreExtendedError(DosErrorState& state, uint16_t psp) {
  state.Psp = psp;
  CallAt(0x5D0A, LendBuffer(&state, sizeof state));
}

InstallerCode uint8_t DosCurrentDrive() { return static_cast<uint8_t>(CallWith(0x1900).Value); }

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

InstallerCode bool DosDriveAnswers(uint8_t drive) { return CallWith(0x3600, drive).Value != 0xFFFF; }

InstallerCode uint8_t DosReadKeyNoEcho() { return static_cast<uint8_t>(CallWith(0x0800).Value); }

// ES = the block.
bool DosFreeMemory(uint16_t segment) { return CallAt(0x4900, MakeFarPtr(segment, 0)).Ok; }

// Not through DosCall: the copy that stays must not keep its guard byte raised.
InstallerCode void DosKeepProcess(uint16_t paragraphs, uint8_t exitCode) {
  RegisterFrame regs = ServiceFrame(static_cast<uint16_t>(0x3100 | exitCode));
  regs.DX = paragraphs;
  IntCall(0x21, regs);
}
