// Offsets of the fields the testbed uses in the BIOS data area (segment
// BdaSegment), in a program segment prefix and in a memory control block,
// as the PC and DOS lay them out. These names are the testbed's own: it
// never takes them from the product, so that the two cannot share a mistake.
#pragma once
#include <stdint.h>

namespace testbed {

// BIOS data area.
constexpr uint16_t BdaEquipment = 0x10;            // word: INT 11h equipment list
constexpr uint16_t BdaMemoryKb = 0x13;             // word: INT 12h memory size
constexpr uint16_t BdaShiftState = 0x17;           // shift and lock states
constexpr uint16_t BdaShiftState2 = 0x18;          // keys held down (Ctrl, Alt, locks)
constexpr uint16_t BdaKeyBufferHead = 0x1A;        // word: offset of the next key to read
constexpr uint16_t BdaKeyBufferTail = 0x1C;        // word: offset of the next free slot
constexpr uint16_t BdaKeyBufferDefault = 0x1E;     // the 16-key buffer itself
constexpr uint16_t BdaKeyBufferDefaultEnd = 0x3E;
constexpr uint16_t BdaVideoMode = 0x49;
constexpr uint16_t BdaVideoColumns = 0x4A;         // word
constexpr uint16_t BdaCursorPositions = 0x50;      // eight words, one per display page
constexpr uint16_t BdaCrtcPort = 0x63;             // word
constexpr uint16_t BdaTickCount = 0x6C;            // dword: timer ticks since midnight
constexpr uint16_t BdaMidnight = 0x70;             // set when the tick count passed midnight
constexpr uint16_t BdaBreak = 0x71;                // bit 7: Ctrl-Break was pressed
constexpr uint16_t BdaKeyBufferStart = 0x80;       // word: where the key buffer begins
constexpr uint16_t BdaKeyBufferEnd = 0x82;         // word: where it ends
constexpr uint16_t BdaVideoRows = 0x84;            // rows on the screen, less one
constexpr uint16_t BdaKeyboardFlags3 = 0x96;       // bit 4: enhanced keyboard

// Program segment prefix.
constexpr uint16_t PspInt20 = 0x00;                // INT 20h: a near RET to 0 ends the program
constexpr uint16_t PspMemoryTop = 0x02;            // word: first segment past the program's memory
constexpr uint16_t PspTerminateVector = 0x0A;      // INT 22h, 23h and 24h as the parent had them
constexpr uint16_t PspBreakVector = 0x0E;
constexpr uint16_t PspCriticalErrorVector = 0x12;
constexpr uint16_t PspParent = 0x16;               // word: the parent's PSP
constexpr uint16_t PspHandleTable = 0x18;          // the default table of 20 handles
constexpr uint16_t PspEnvironment = 0x2C;          // word: segment of the environment
constexpr uint16_t PspSavedSp = 0x2E;              // the caller's SS:SP during EXEC
constexpr uint16_t PspSavedSs = 0x30;
constexpr uint16_t PspHandleCount = 0x32;          // word: entries in the handle table
constexpr uint16_t PspHandlePointer = 0x34;        // far pointer to the handle table
constexpr uint16_t PspPrevious = 0x38;             // far pointer: the previous PSP (SHARE)
constexpr uint16_t PspVersion = 0x40;              // major, minor as 30h reports them
constexpr uint16_t PspDosCall = 0x50;              // INT 21h, RETF
constexpr uint16_t PspFcb1 = 0x5C;
constexpr uint16_t PspFcb2 = 0x6C;
constexpr uint16_t PspCommandTail = 0x80;          // length byte, text, CR; the first DTA

// Memory control block, the paragraph before each block.
constexpr uint16_t McbSignature = 0x00;            // 'M', or 'Z' for the last block
constexpr uint16_t McbOwner = 0x01;                // word: the owner's PSP, 0 = free
constexpr uint16_t McbSize = 0x03;                 // word: paragraphs in the block
constexpr uint16_t McbName = 0x08;                 // eight characters (DOS 4 and later)

}  // namespace testbed
