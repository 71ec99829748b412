// Controls of the host stand-ins of the platform, for native unit tests:
// the machine's memory is an array the test owns; services and ports are
// answered by functions the test installs.
#pragma once
#include <stdint.h>

#include "platform/register_frame.h"

constexpr uint32_t HostMemorySize = 0x100000;

// The 1 MiB the far-memory functions read and write (linear = seg * 16 + off,
// wrapping at 1 MiB as with the A20 gate off).
extern uint8_t HostMemory[HostMemorySize];

// Answers IntCall; nullptr (the default) leaves the frame as it was given,
// so a preset carry flag reads as failure.
using HostInterruptHandler = void (*)(uint8_t intNo, RegisterFrame& regs);
extern HostInterruptHandler HostInterrupts;

// Answers InByte; nullptr returns FFh. OutByte calls HostPortWrites if set.
using HostPortReader = uint8_t (*)(uint16_t port);
using HostPortWriter = void (*)(uint16_t port, uint8_t value);
extern HostPortReader HostPortReads;
extern HostPortWriter HostPortWrites;

// The flags word SaveFlagsAndDisableInterrupts and RestoreFlags work on.
extern uint16_t HostFlags;

// What OwnSegment returns on the host.
extern uint16_t HostOwnSegment;
