// What WORKLOAD.COM records of each DOS call it makes, one record a call, in
// the file RESULTS.BIN it writes at its end. Shared by the guest and the
// tests that read the file.
#pragma once
#include <stdint.h>

// Values that depend on where the program was loaded are recorded relative
// to its PSP: segment registers that point into its own 64 KiB and above,
// and the registers a call's treatment names (a segment DOS allocated, the
// size of the largest free block). What depends on the time of day to the
// hundredth of a second (function 2Ch) is dropped.
struct __attribute__((packed)) WorkloadRecord {
  uint16_t SentAX;
  uint16_t AX, BX, CX, DX, SI, DI, BP, DS, ES, FS, GS, SS, SP, Flags;
  uint16_t High[9];  // upper halves of EAX, EBX, ECX, EDX, ESI, EDI, EBP, ESP, EFLAGS
  uint32_t Memory;   // checksum of every buffer, FCB and DTA, and of the PSP's handle table
};

static_assert(sizeof(WorkloadRecord) == 52);

// Upper halves the workload sends in EAX to ESP and EFLAGS (AC and ID set),
// FS and GS: a DOS call must give them back unchanged.
constexpr uint16_t WorkloadHighHalves[9] = {0xA1A1, 0xB2B2, 0xC3C3, 0xD4D4, 0xE5E5, 0xF6F6, 0x9797, 0x0808, 0x0024};
constexpr uint16_t WorkloadFs = 0xFEDC;
constexpr uint16_t WorkloadGs = 0xE00D;

constexpr const char WorkloadResults[] = "C:\\RESULTS.BIN";
