// Cases of the function name table, shared by the native tests and the
// 16-bit cross-check.
#pragma once
#include <stdint.h>

// Gives the inputs and the exact expected texts for turning a DOS function number into its name,
// as constant data with no logic of its own. A test walks a table, builds the name from the two
// numbers of a row and compares it with the row's text. One table is meant for the general lookup,
// the other for the direct call that names an unknown subfunction, so both share one row type. The
// tables are inline constexpr, so several sources can include them without clashing definitions.
struct NameCase {
  uint8_t Function;
  // Signed and wider than a byte so that -1 fits beside all 256 subfunctions. For 0x2E, -1 gives
  // the general "(Re)set Verify Flag", while 0xFF is an ordinary subfunction and gives "Unkwn DOS
  // Fnc$2E,FF".
  int16_t Subfunction;
  // Trailing blanks count: "NW TTS" carries 13 of them to reach 19 characters, so trimming a row
  // changes the case.
  const char* Expected;
};

// The opening rows read the mode byte as access in bits 0-1 and sharing in bits 4-6. 0x5C is 0101
// 1100: access 0 gives "Read", sharing 5 gives "DenyMode?", and bits 2 and 3 leave no trace. 0x80
// has the same access and sharing as 0x00 but isn't that exact mode, so it gets the two-part form.
inline constexpr NameCase NameCases[] = {
    // Named whatever the subfunction; the first and last of each 16 entries.
    {0x00, -1, "Program Terminate"},
    {0x0F, 0x00, "FCB Open File"},
    {0x10, 0x41, "FCB Close File"},
    {0x1F, -1, "Get Def Param Block"},
    {0x31, 0x00, "Keep Process (TSR)"},
    {0x3F, -1, "Read File"},
    {0x3F, 0x07, "Read File"},
    {0x4C, 0x00, "End Process"},
    {0x50, 0xFF, "Set PSP Segment"},
    {0x5A, 0x00, "Create Temp File "},
    {0x60, 0x00, "Qualify Path String"},
    {0x6C, 0x01, "Extended File Open"},
    // Network shell names, all 19 characters.
    {0xB6, -1, "NW Ext File Attribs"},
    {0xB8, 0x00, "NWAdv Print Jobs   "},
    {0xC7, 0x12, "NW TTS             "},
    {0xC9, 0x00, "NW End File Locking"},
    {0xD7, 0x00, "NW System Logout   "},
    {0xDA, 0x00, "NW Get Volume Stats"},
    {0xE7, 0x00, "NW G/Set Srvr Tm&Dt"},
    {0xE9, 0x00, "NW Get Base Status "},
    {0xF3, 0xFF, "NWAdv Srvr FileCopy"},
    // Reserved and unknown numbers.
    {0x18, 0x00, "Reservd DOS Fnc $18"},
    {0x18, -1, "Reservd DOS Fnc $18"},
    {0x1D, 0x05, "Reservd DOS Fnc $1D"},
    {0x20, 0x00, "Reservd DOS Fnc $20"},
    {0x6B, 0x03, "Reservd DOS Fnc $6B"},
    {0x6D, 0x00, "Unknown DOS Fnc $6D"},
    {0x7F, -1, "Unknown DOS Fnc $7F"},
    {0xB5, 0x00, "Unknown DOS Fnc $B5"},
    {0xB7, 0x00, "Unknown DOS Fnc $B7"},
    {0xB9, 0x00, "Unknown DOS Fnc $B9"},
    {0xD9, 0x00, "Unknown DOS Fnc $D9"},
    {0xF4, 0x00, "Unknown DOS Fnc $F4"},
    {0xFF, 0x21, "Unknown DOS Fnc $FF"},
    // By subfunction: general name, named rows, other subfunctions.
    {0x2E, -1, "(Re)set Verify Flag"},
    {0x2E, 0x00, "Reset Verify Flag"},
    {0x2E, 0x01, "Set Verify Flag"},
    {0x2E, 0x05, "Unkwn DOS Fnc$2E,05"},
    {0x2E, 0xFF, "Unkwn DOS Fnc$2E,FF"},
    {0x33, 0x05, "Get Boot Drive"},
    {0x33, 0x02, "Unkwn DOS Fnc$33,02"},
    {0x38, -1, "Get/Set Country"},
    {0x38, 0x00, "Get Country Data"},
    {0x38, 0x01, "Set Country Data"},
    {0x38, 0xFE, "Set Country Data"},
    {0x38, 0xFF, "Set Country >= 255"},
    {0x42, 0x02, "Seek From End"},
    {0x43, 0x01, "Set Attributes"},
    {0x44, -1, "IOC (I/O Control)"},
    {0x44, 0x00, "IOC Get Device Info"},
    {0x44, 0x0F, "IOC Set Drive Map"},
    {0x44, 0x10, "IOCTL Subfnc $10"},
    {0x44, 0xFF, "IOCTL Subfnc $FF"},
    {0x4B, 0x03, "Load overlay"},
    {0x4B, 0x01, "Unkwn DOS Fnc$4B,01"},
    {0x57, -1, "Get/Set File Date"},
    {0x58, 0x01, "Set Alloc Strategy"},
    {0x5C, 0x02, "Unkwn DOS Fnc$5C,02"},
    {0x5D, 0x06, "Get CritErr Flg Adr"},
    {0x5D, 0x0A, "Set Ext Error Info"},
    {0x5D, 0x07, "Unkwn DOS Fnc$5D,07"},
    {0x5E, 0x03, "Get Prntr Setup Str"},
    {0x5F, -1, "Assignment Entry"},
    {0x5F, 0x00, "Assignmnt Entry Fnc"},
    {0x5F, 0x02, "Get Assignmnt Entry"},
    {0x5F, 0x05, "Assignmnt Entry Fnc"},
    {0x63, 0x02, "Get Console Flag"},
    {0x66, 0x00, "Unkwn DOS Fnc$66,00"},
    {0x66, 0x01, "Get Code Page"},
    {0x66, 0x02, "Set Code Page"},
    // Opening: named modes, then access and sharing parts.
    {0x3D, -1, "Open File"},
    {0x3D, 0x00, "Open (Read-only)"},
    {0x3D, 0x01, "Open (Write-only)"},
    {0x3D, 0x02, "Open (Read/Write)"},
    {0x3D, 0x80, "Open:Read,Cmpt Mode"},
    {0x3D, 0x03, "Open:R/W?,Cmpt Mode"},
    {0x3D, 0x12, "Open:RdWr,Deny All"},
    {0x3D, 0x20, "Open:Read,Deny Wrte"},
    {0x3D, 0x31, "Open:Wrte,Deny Read"},
    {0x3D, 0x42, "Open:RdWr,Deny None"},
    {0x3D, 0x5C, "Open:Read,DenyMode?"},
    {0x3D, 0x61, "Open:Wrte,DenyMode?"},
    {0x3D, 0xF3, "Open:R/W?,DenyMode?"},
};

// UnknownFunctionName called directly.
inline constexpr NameCase UnknownNameCases[] = {
    {0x2E, 0x05, "Unkwn DOS Fnc$2E,05"},
    {0x00, 0x00, "Unkwn DOS Fnc$00,00"},
    {0xFF, -1, "Unkwn DOS Fnc$FF,FF"},
};
