// What GROUPS.COM (group_calls.cpp) and the tests that read its log agree
// on: where in its segment it keeps the memory it hands to DOS, and the
// values it reports on standard output.
#pragma once
#include <stdint.h>

namespace group_calls {

// Offsets in the program's own segment, above its code and below its stack.
inline constexpr uint16_t DtaAt = 0x8000;        // 1 KiB: FCB records, search results
inline constexpr uint16_t FcbAt = 0x8400;        // the normal FCB of FCBONE.DAT
inline constexpr uint16_t ExtFcbAt = 0x8440;     // an extended FCB
inline constexpr uint16_t SearchFcbAt = 0x8480;  // a normal FCB for searches
inline constexpr uint16_t RenameFcbAt = 0x84C0;  // a normal rename FCB
inline constexpr uint16_t TextAt = 0x8500;       // the text parsed by 29h, names of files
inline constexpr uint16_t BufferAt = 0x8600;     // the country buffer of 38h and 65h

// It prints what depends on where it was loaded, on the memory left to it
// and on the clock, one "NAME=XXXX" line each (four hexadecimal digits):
// PSP (its own segment), DPB1F and DPB1FOFF (ret DS and BX of 1Fh), DPB32
// and DPB32OFF (of 32h with DL = 0), V60SEG and V60OFF (vector 60h as it
// found it and put it back), TIMECX and TIMEDX (ret CX and DX of 2Ch), BLOCK
// (the segment 48h gave), LARGEST48 and LARGEST4A (ret BX of the 48h and the
// 4Ah that failed).

}  // namespace group_calls
