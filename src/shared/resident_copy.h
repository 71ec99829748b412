// The resident VUZ-TSR, found through the module chain, and the calls to its
// command entry: VUZ.COM's and the installer's /U, the one way to reach it.
#pragma once
#include <stdint.h>

#include "decode/counted_text.h"
#include "platform/register_frame.h"

// Finds the copy; false when none is resident. Every call below needs it.
bool FindResidentCopy();

// The segment the copy's code and data are in (that of its command entry).
uint16_t ResidentSegment();

// One command: AH = command, AL and BX as given; the registers come back.
RegisterFrame CallEntry(uint8_t command, uint8_t al = 0, uint16_t bx = 0);
inline uint8_t ReadByte(uint8_t command, uint8_t al = 0) { return CallEntry(command, al).AL; }

// Commands that pass a counted text at DS:DX: the text read (7, 19) is
// appended to `out`; the one sent (8) is `text`.
void ReadEntryText(uint8_t command, uint8_t al, CountedText& out);
void SendEntryText(uint8_t command, const CountedText& text);

// Command 12: true when the copy left memory, with the lines its last flush
// could not write to the log file; false when it refused.
bool UnloadResidentCopy(uint32_t& unwritten);
