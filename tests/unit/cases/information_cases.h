// Cases of the Information texts of logged DOS calls, shared by the native
// tests and the 16-bit cross-check: the registers sent and returned, the
// caller's memory, and what DOS answers the logger's own requests.
#pragma once
#include <stdint.h>

#include "decoder_cases.h"

// The registers a case sends; BP, IP, CS and the flags are zero.
struct CaseSent {
  // Rows fill these by position and leave trailing registers at zero, so a row that needs only ES
  // has to spell out the seven before it, as the 49h rows do. AH holds the function and AL the
  // subfunction or argument: 0x3D02 is function 3Dh with AL = 2.
  uint16_t AX = 0, BX = 0, CX = 0, DX = 0, SI = 0, DI = 0, DS = 0, ES = 0;
};

// What comes back; SI, DI and BP come back as sent.
struct CaseReturned {
  // SI and DI are missing here, so DS is the fifth value and not the seventh as in CaseSent.
  // Copying a sent list into this place would put SI into DS. A register left out comes back as
  // zero, even if the call sent something else in it, so a row must repeat each register that its
  // text or its pointers still need.
  uint16_t AX = 0, BX = 0, CX = 0, DX = 0, DS = 0, ES = 0;
  // Either 0 or CF. It separates success from failure where AX alone cannot: for 3Dh, AX = 5
  // without carry is "Handle 5", while 3Eh with carry prints an error. The FCB functions report
  // through AL instead, with carry left at 0.
  uint8_t Carry = 0;
};

// The carry flag is bit 0 of the processor's flags word, so the value is also its mask.
constexpr uint8_t CF = 1;

// The caller's segments the cases point into, and the disk transfer area
// that function 2Fh reports while a case runs.
constexpr uint16_t Caller = 0x5000;
// Lies exactly 64 KB above Caller: 5000:FFFF is linear 5FFFFh and 6000:0000 is 60000h. The
// segments therefore do not overlap, and a decoder that takes the wrong segment register reads
// other bytes than the row expects.
constexpr uint16_t Other = 0x6000;
// The FCB and handle searches (11h, 12h, 4Eh, 4Fh) return no pointer to the entry they found.
// Their text has to get this address through 2Fh, and the images of found entries are placed here.
// The row for 2Fh itself returns 1234:0080, a different address that is only printed.
constexpr uint16_t DtaSegment = 0x7000;
// Not zero, so a decoder that ignored the offset and read from the start of the segment would miss
// the entry.
constexpr uint16_t DtaOffset = 0x0080;

// Bytes put into the caller's memory at segment:offset, with FixtureFiller
// over the ScratchSize bytes from there on.
struct CaseImage {
  // One of the three segments above, or 0 in the empty entry.
  uint16_t Segment;
  // May lie so close to FFFFh that the bytes pass the end of the segment; they then go on at
  // offset 0 of the same segment, as SegmentEndFcbImage needs.
  uint16_t Offset;
  // Holds just the bytes that matter. An image without a NUL at its end is followed by the filler,
  // so a decoder that reads beyond its limit picks up '#' characters and the text no longer
  // matches.
  Fixture Memory;
};

// CaseImages holds its entries in the order of these names, entry 0 for NoImage up to the last
// one, so a name can serve as the index. Add or move a name in both places together; otherwise
// rows would silently get another image, since the compiler does not compare the two lists.
enum CaseImageName : uint8_t {
  // Has to stay 0: a row that writes {} or gives one image leaves the remaining slots zero, which
  // must mean that nothing is loaded.
  NoImage,
  // Written in lower case while the texts show C:\DOS\X.TXT, so each row that prints it also
  // checks the upper-casing. Most functions reach it through DS:DX; 6Ch sends its offset in SI,
  // and neither its text nor that of 5D06h shows the path.
  PathImage,           // Caller:0100 c:\dos\x.txt
  // With no terminator, only the limit of 79 characters ends the text: seven groups of ten and
  // then ABCDEFGHI. It is read through DS:SI for 29h and through DS:DX for 3Dh, so both ways are
  // held to the same limit.
  LongPathImage,       // Caller:0100 100 letters, no end
  // The second name of a 56h rename, found through ES:DI while the old name is at DS:DX. Having it
  // in another segment shows that the two pointers are not mixed up.
  NewNameImage,        // Other:0200 d:\new.txt
  // The answer of 47h, read at DS:SI after the call. It is also loaded for the row that fails with
  // error 15, whose text must not show it: after a failure the buffer says nothing about the
  // drive.
  DirectoryImage,      // Caller:0300 dos\util
  // The directory text is cut at 64 characters, not at the 79 of a path: six groups of ten and
  // ABCD remain of the 70 letters.
  LongDirectoryImage,  // Caller:0300 70 letters
  // The directory as the caller passed it, to be shown before the arrow. It lies elsewhere than
  // the completed name so that the two reads can be told apart: this one uses the DX that was
  // sent, 0100h.
  TempDirImage,        // Caller:0100 C:\TMP\ as sent to 5Ah
  // Read through the DS:DX that came back, 6000:0400, and shown after the handle. The failing row
  // leaves this image out, because its text ends with the error and needs no second name.
  TempNameImage,       // Other:0400 the name 5Ah completed
  // The text keeps the leading blank, giving " A:FILE.EXT", and ends at the carriage return, so
  // "junk" must not appear. The offset 0081h is where DOS keeps a program's command tail in its
  // PSP, a usual source for 29h.
  ParseImage,          // Caller:0081 " a:file.ext" CR
  // Current record 3 and random record 20 differ on purpose of telling the fields apart: 14h and
  // 15h print 3, while 21h, 22h and 24h print 20 and 23h prints it as a count. 27h and 28h show
  // only the FCB's address, with the record count from CX.
  FcbImage,            // Caller:0400 FOO.BAR, record 3 of 128 bytes, random record 20
  // The FFh in front moves each field by 7 bytes: the current record goes from offset 20h to 27h.
  // A decoder that skipped this step would take name and numbers from the wrong places. The record
  // size bytes 00 02 are 0200h, which is 512.
  ExtendedFcbImage,    // Caller:0400 extended, HIDDEN.SYS, record 7 of 512 bytes, random record 1
  // Question marks are printed as they stand, not replaced by the name that was found; that name
  // follows after the arrow.
  WildFcbImage,        // Caller:0400 ????????.TXT
  // Both names come from this one block at DS:DX, the new one 17 bytes in, unlike the two pointers
  // of 56h.
  RenameImage,         // Caller:0400 OLD.TXT to NEW.TXT
  // Sent with a returned AL of FFh, yet the text is only "A.B as C.": the 17h text does not report
  // the result. The blank extension of the new name still leaves its dot.
  ExtendedRenameImage, // Caller:0400 extended, A.B to C
  // A directory entry after a drive byte, so the name is blank-padded in two fields and needs the
  // same joining as an FCB name. The row answering FFh loads it as well and expects "(not found)",
  // which shows that an old entry in the DTA is not taken for a result.
  DtaEntryImage,       // the DTA: an FCB search found README.TXT
  // The extended prefix comes before the drive byte, so the entry's name starts at byte 8 instead
  // of 1. The dots are printed as ".." without a separator being added.
  DtaDotDotImage,      // the DTA: an extended FCB search found ..
  // Here the name is NUL-terminated text at byte 30, unlike the FCB entries above. The failing
  // rows load it too, and it must not be shown: for 4Eh, extended error 2 gives "No matching files
  // found", for 4Fh 18 gives "No more matching files found", and other codes print as a number.
  DtaFoundImage,       // the DTA: a handle search found README.TXT
  // Lies at the DS:BX that 1Bh and 1Ch return. Only the 1Bh text shows the byte; for 1Ch the text
  // stops at the drive.
  FatIdImage,          // Other:0010 F8h
  // The record size word is at FFF1h + 0Eh = FFFFh, so its low byte 00 is the segment's last and
  // its high byte 02 is at offset 0: together 512. The random record, at FFF1h + 21h, wraps to
  // 0012h, where 02 01 00 00 gives 258. Without the wrap the reads would go on into Other, which
  // begins right behind.
  SegmentEndFcbImage,  // Caller:FFF1 F.DAT, record size 512 at FFFFh and 0, random record 258 at 12h
};

// Ten characters, so the length of a long image is ten times the number of copies.
#define VUZ_LETTERS "abcdefghij"
// The same ten after upper-casing, for the expected texts. Copies plus a partial group make the
// limit visible: seven and 9 letters are 79, six and 4 letters are 64.
#define VUZ_UPPER "ABCDEFGHIJ"
// FCB: drive, name, extension, current block, record size, file size, date,
// time, 8 reserved bytes, current record, random record; an extended FCB puts
// FFh, 5 reserved bytes and the attribute in front.
#define VUZ_FCB(name, ext, size, current, random) \
  "\0" name ext "\0\0" size "\0\0\0\0" "\0\0" "\0\0" "\0\0\0\0\0\0\0\0" current random
// Also used in front of a directory entry in the DTA, since a search with an extended FCB returns
// its result with the same 7 bytes ahead.
#define VUZ_EXTENDED "\xFF\0\0\0\0\0\x10"
// The arguments must be padded to 8 and 3 characters by the row itself; a shorter one would move
// everything after it, and the new name would no longer start at byte 17.
#define VUZ_RENAME(old, oldExt, now, nowExt) "\0" old oldExt "\0\0\0\0\0" now nowExt
// The 30 zero bytes stand for the part of the search result before the name. The NUL after the
// name ends it, since the filler that follows would otherwise be read up to the 13-character
// limit.
#define VUZ_DTA_NAME(name) "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0" name "\0"

// Entries are told apart by position only, so keep them in step with CaseImageName. The first has
// a null pointer and a count of 0, so code that loads an image must go by the count and not look
// at the pointer. Several entries share the address 5000:0400 or 5000:0100; a row should name at
// most one of those, as the second would overwrite the first.
inline constexpr CaseImage CaseImages[] = {
    {0, 0, {nullptr, 0}},
    {Caller, 0x0100, Bytes("c:\\dos\\x.txt\0")},
    {Caller, 0x0100, Bytes(VUZ_LETTERS VUZ_LETTERS VUZ_LETTERS VUZ_LETTERS VUZ_LETTERS VUZ_LETTERS VUZ_LETTERS
                               VUZ_LETTERS VUZ_LETTERS VUZ_LETTERS)},
    {Other, 0x0200, Bytes("d:\\new.txt\0")},
    {Caller, 0x0300, Bytes("dos\\util\0")},
    {Caller, 0x0300, Bytes(VUZ_LETTERS VUZ_LETTERS VUZ_LETTERS VUZ_LETTERS VUZ_LETTERS VUZ_LETTERS VUZ_LETTERS)},
    {Caller, 0x0100, Bytes("C:\\TMP\\\0")},
    {Other, 0x0400, Bytes("C:\\TMP\\A1B2C3D4\0")},
    {Caller, 0x0081, Bytes(" a:file.ext\rjunk\0")},
    {Caller, 0x0400, Bytes(VUZ_FCB("FOO     ", "BAR", "\x80\0", "\x03", "\x14\0\0\0"))},
    {Caller, 0x0400, Bytes(VUZ_EXTENDED VUZ_FCB("HIDDEN  ", "SYS", "\0\x02", "\x07", "\x01\0\0\0"))},
    {Caller, 0x0400, Bytes(VUZ_FCB("????????", "TXT", "\x80\0", "\0", "\0\0\0\0"))},
    {Caller, 0x0400, Bytes(VUZ_RENAME("OLD     ", "TXT", "NEW     ", "TXT"))},
    {Caller, 0x0400, Bytes(VUZ_EXTENDED VUZ_RENAME("A       ", "B  ", "C       ", "   "))},
    {DtaSegment, DtaOffset, Bytes("\x03README  TXT\x20\0\0\0")},
    {DtaSegment, DtaOffset, Bytes(VUZ_EXTENDED "\x03..         \x10\0\0\0")},
    {DtaSegment, DtaOffset, Bytes(VUZ_DTA_NAME("README.TXT"))},
    {Other, 0x0010, Bytes("\xF8")},
    {Caller, 0xFFF1, Bytes(VUZ_FCB("F       ", "DAT", "\0\x02", "\x05", "\x02\x01\0\0"))},
};

// One logged call from registers to finished text. The part before the arrow mostly describes the
// request and the part after it the answer, so a row usually needs both register sets; the
// defaults allow trailing members to be left out.
struct InformationCase {
  // Some pairs join into signed 32-bit numbers. For 42h, CX = FFFFh and DX = FFFFh give "-1
  // bytes", and CX = 8000h with DX = 0 gives -2147483648. For 5Ch, CX:DX is the offset (0001:0000
  // is 65536) and SI:DI the length (0000:0100 is 256). 27h takes the requested count from here, 10
  // records, although CX comes back as 3.
  CaseSent Sent;
  // Not only results: some texts take the request from here. 4400h sent with handle 5 and returned
  // with BX = 6 prints "Handle 6", and 3Ch sent with attribute 20h and returned with 02h prints "[
  // H    ]". For 42h the new position is DX:AX, so 0001:0000 prints as 65536. 3305h prints drive
  // number 3 as C:.
  CaseReturned Returned;
  // Which code is printed depends on the function, so some rows make it differ from AX. 3Dh with
  // AX = 3 and an answer of 2 prints "Error 2". 5Ah, 5Bh and 5Ch print AX instead: 3 and not 99,
  // 80 and not 2, 33 and not 1. The rows of 48h, 49h, 4Ah and 58h also print AX and leave this at
  // 0.
  uint16_t ExtendedError = 0;  // what function 59h answers
  // Two places are enough for the calls that read two areas: a path or FCB with the DTA, or an old
  // name with a new one. Unused places are NoImage.
  CaseImageName Memory[2] = {};
  // Spacing is part of the text and differs between functions: 3Fh and 41h have two blanks after
  // the arrow, 45h has one, and 4Ah and 4Fh begin with a blank. An empty string means the call
  // gets no text, as with 2E02h or 4410h.
  const char* Expected = "";
};

// Free space for 36h is AX * BX * CX as an unsigned 32-bit number: 2 * 500 * 512 is 512,000 and
// 128 * 65535 * 512 is 4,294,901,760. A larger product loses its high bits, so 0400h * 4000h *
// 0400h, which is 2 to the 34th, prints 0. AX = FFFFh means an invalid drive and is not
// multiplied. For 30h, AL is the major and AH the minor version, unpadded: 0503h prints 3.5. 3801h
// takes the country from AL, and 38FFh takes it from BX.
inline constexpr InformationCase InformationCases[] = {
    // ---- Console 01h-0Ch ----
    {{0x0100}, {0x0141}, 0, {}, "-> $41 (A)"},
    {{0x0700}, {0x070D}, 0, {}, "-> $0D (Carriage Return)"},
    {{0x0800}, {0x0800}, 0, {}, "-> $00 (Ctrl-@)"},
    {{0x0300}, {0x031A}, 0, {}, "-> $1A (Ctrl-Z)"},
    {{0x0200, 0, 0, 0x0009}, {0x0209, 0, 0, 0x0009}, 0, {}, "$09 (Tab)"},
    {{0x0500, 0, 0, 0x007E}, {0x0500, 0, 0, 0x007E}, 0, {}, "$7E (~)"},
    {{0x0400, 0, 0, 0x1220}, {0x0400, 0, 0, 0x1220}, 0, {}, "$20 (Space)"},
    {{0x0600, 0, 0, 0x00FF}, {0x0600, 0, 0, 0x00FF}, 0, {}, "Input $00"},
    {{0x0600, 0, 0, 0x00FF}, {0x0661, 0, 0, 0x00FF}, 0, {}, "Input $61"},
    {{0x0600, 0, 0, 0x0041}, {0x0641, 0, 0, 0x0041}, 0, {}, "Output $41"},
    {{0x0900, 0, 0, 0x00FF, 0, 0, 0x1A2B}, {0x0924, 0, 0, 0x00FF, 0x1A2B}, 0, {}, "String at $1A2B:00FF"},
    {{0x0A00, 0, 0, 0x0080, 0, 0, 0xBEEF}, {0x0A00, 0, 0, 0x0080, 0xBEEF}, 0, {}, "Buffer input to $BEEF:0080"},
    {{0x0B00}, {0x0BFF}, 0, {}, "Character pending in buffer"},
    {{0x0B00}, {0x0B00}, 0, {}, "No character in buffer"},
    {{0x0B00}, {0x0B01}, 0, {}, "No character in buffer"},
    {{0x0C01}, {0x0C41}, 0, {}, "Keyboard function $01"},
    {{0x0C0A}, {0x0C0A}, 0, {}, "Keyboard function $0A"},

    // ---- Functions without a text ----
    {{0x0D00}, {0x0D00}, 0, {}, ""},
    {{0x1800}, {0x1800}, 0, {}, ""},
    {{0x2000}, {0x2000}, 0, {}, ""},
    {{0x3400}, {0x3400, 0x0123, 0, 0, 0, 0x0070}, 0, {}, ""},
    {{0x5100}, {0x5100, 0x1234}, 0, {}, ""},
    {{0x5D06, 0, 0, 0x0100, 0, 0, Caller}, {0x5D06, 0, 0, 0x0100, Caller, 0, CF}, 1, {PathImage}, ""},
    {{0x6900}, {0x6900}, 0, {}, ""},
    {{0x6D00}, {0x6D00}, 0, {}, ""},
    {{0xD700}, {0xD700}, 0, {}, ""},
    {{0xFFFF}, {0xFFFF}, 0, {}, ""},

    // ---- FCB, DTA and drives ----
    {{0x0E00, 0, 0, 0x0002}, {0x0E05, 0, 0, 0x0002}, 0, {}, "Physical drive C:"},
    {{0x0E00, 0, 0, 0x0000}, {0x0E05}, 0, {}, "Physical drive A:"},
    {{0x0F00, 0, 0, 0x0400, 0, 0, Caller}, {0x0F00, 0, 0, 0x0400, Caller}, 0, {FcbImage}, "FOO.BAR (found & opened)"},
    {{0x0F00, 0, 0, 0x0400, 0, 0, Caller}, {0x0FFF, 0, 0, 0x0400, Caller}, 0, {ExtendedFcbImage},
     "HIDDEN.SYS (not found)"},
    {{0x1000, 0, 0, 0x0400, 0, 0, Caller}, {0x1000, 0, 0, 0x0400, Caller}, 0, {FcbImage}, "FOO.BAR (found & closed)"},
    {{0x1000, 0, 0, 0x0400, 0, 0, Caller}, {0x10FF, 0, 0, 0x0400, Caller}, 0, {FcbImage}, "FOO.BAR (not found)"},
    {{0x1100, 0, 0, 0x0400, 0, 0, Caller}, {0x1100, 0, 0, 0x0400, Caller}, 0, {WildFcbImage, DtaEntryImage},
     "????????.TXT -> README.TXT"},
    {{0x1100, 0, 0, 0x0400, 0, 0, Caller}, {0x11FF, 0, 0, 0x0400, Caller}, 0, {WildFcbImage, DtaEntryImage},
     "????????.TXT (not found)"},
    {{0x1200, 0, 0, 0x0400, 0, 0, Caller}, {0x1200, 0, 0, 0x0400, Caller}, 0, {ExtendedFcbImage, DtaDotDotImage},
     "HIDDEN.SYS -> .."},
    {{0x1300, 0, 0, 0x0400, 0, 0, Caller}, {0x1300, 0, 0, 0x0400, Caller}, 0, {FcbImage},
     "FOO.BAR (at least one matching file)"},
    {{0x1300, 0, 0, 0x0400, 0, 0, Caller}, {0x13FF, 0, 0, 0x0400, Caller}, 0, {FcbImage},
     "FOO.BAR (no matching files found)"},
    {{0x1400, 0, 0, 0x0400, 0, 0, Caller}, {0x1400, 0, 0, 0x0400, Caller}, 0, {FcbImage},
     "FOO.BAR, 3th 128-byte record (successful read)"},
    {{0x1400, 0, 0, 0x0400, 0, 0, Caller}, {0x1401, 0, 0, 0x0400, Caller}, 0, {FcbImage},
     "FOO.BAR, 3th 128-byte record (end of file)"},
    {{0x1400, 0, 0, 0x0400, 0, 0, Caller}, {0x1402, 0, 0, 0x0400, Caller}, 0, {FcbImage},
     "FOO.BAR, 3th 128-byte record (DTA too small)"},
    {{0x1400, 0, 0, 0x0400, 0, 0, Caller}, {0x1403, 0, 0, 0x0400, Caller}, 0, {ExtendedFcbImage},
     "HIDDEN.SYS, 7th 512-byte record (partial record read)"},
    {{0x1400, 0, 0, 0x0400, 0, 0, Caller}, {0x1405, 0, 0, 0x0400, Caller}, 0, {FcbImage},
     "FOO.BAR, 3th 128-byte record (unknown error)"},
    {{0x1500, 0, 0, 0x0400, 0, 0, Caller}, {0x1500, 0, 0, 0x0400, Caller}, 0, {FcbImage},
     "FOO.BAR, 3th 128-byte record (successful write)"},
    {{0x1500, 0, 0, 0x0400, 0, 0, Caller}, {0x1501, 0, 0, 0x0400, Caller}, 0, {FcbImage},
     "FOO.BAR, 3th 128-byte record (disk full)"},
    {{0x1500, 0, 0, 0x0400, 0, 0, Caller}, {0x1502, 0, 0, 0x0400, Caller}, 0, {FcbImage},
     "FOO.BAR, 3th 128-byte record (DTA too small)"},
    {{0x1500, 0, 0, 0x0400, 0, 0, Caller}, {0x1503, 0, 0, 0x0400, Caller}, 0, {FcbImage},
     "FOO.BAR, 3th 128-byte record (unknown error)"},
    {{0x1500, 0, 0, 0x0400, 0, 0, Caller}, {0x15FF, 0, 0, 0x0400, Caller}, 0, {FcbImage},
     "FOO.BAR, 3th 128-byte record (unknown error)"},
    {{0x1600, 0, 0, 0x0400, 0, 0, Caller}, {0x1600, 0, 0, 0x0400, Caller}, 0, {FcbImage}, "FOO.BAR (file created)"},
    {{0x1600, 0, 0, 0x0400, 0, 0, Caller}, {0x16FF, 0, 0, 0x0400, Caller}, 0, {FcbImage},
     "FOO.BAR (no empty entries available)"},
    {{0x1700, 0, 0, 0x0400, 0, 0, Caller}, {0x1700, 0, 0, 0x0400, Caller}, 0, {RenameImage}, "OLD.TXT as NEW.TXT"},
    {{0x1700, 0, 0, 0x0400, 0, 0, Caller}, {0x17FF, 0, 0, 0x0400, Caller}, 0, {ExtendedRenameImage}, "A.B as C."},
    {{0x1900}, {0x1902}, 0, {}, "-> Physical drive C:"},
    {{0x1A00, 0, 0, 0x0080, 0, 0, 0x1234}, {0x1A00, 0, 0, 0x0080, 0x1234}, 0, {}, "$1234:0080"},
    {{0x1B00}, {0x1B04, 0x0010, 512, 10000, Other}, 0, {FatIdImage},
     "-> 4 scts/clst, 512 byts/sctr, 10000 clsts/drv, FAT ID $F8"},
    {{0x1C00, 0, 0, 0x0000}, {0x1C02, 0x0010, 512, 720, Other}, 0, {FatIdImage}, "(Default logical drive)"},
    {{0x1C00, 0, 0, 0x0003}, {0x1C04, 0x0010, 512, 10000, Other}, 0, {FatIdImage}, "Logical drive C:"},
    {{0x1F00}, {0x1F00, 0x1234, 0, 0, 0x0070}, 0, {}, "(For current disk) -> $0070:1234"},
    {{0x2100, 0, 0, 0x0400, 0, 0, Caller}, {0x2100, 0, 0, 0x0400, Caller}, 0, {FcbImage},
     "FOO.BAR, 20th 128-byte record (successful read)"},
    {{0x2100, 0, 0, 0x0400, 0, 0, Caller}, {0x2103, 0, 0, 0x0400, Caller}, 0, {ExtendedFcbImage},
     "HIDDEN.SYS, 1th 512-byte record (partial record read)"},
    // The words of an FCB at the end of the segment wrap to its start.
    {{0x2100, 0, 0, 0xFFF1, 0, 0, Caller}, {0x2100, 0, 0, 0xFFF1, Caller}, 0, {SegmentEndFcbImage},
     "F.DAT, 258th 512-byte record (successful read)"},
    {{0x2200, 0, 0, 0x0400, 0, 0, Caller}, {0x2201, 0, 0, 0x0400, Caller}, 0, {FcbImage},
     "FOO.BAR, 20th 128-byte record (disk full)"},
    {{0x2300, 0, 0, 0x0400, 0, 0, Caller}, {0x2300, 0, 0, 0x0400, Caller}, 0, {FcbImage},
     "FOO.BAR, 20 128-byte records (file found)"},
    {{0x2300, 0, 0, 0x0400, 0, 0, Caller}, {0x23FF, 0, 0, 0x0400, Caller}, 0, {FcbImage},
     "FOO.BAR, 20 128-byte records (file not found)"},
    {{0x2400, 0, 0, 0x0400, 0, 0, Caller}, {0x2400, 0, 0, 0x0400, Caller}, 0, {FcbImage},
     "FOO.BAR, 20th 128-byte record"},
    {{0x2700, 0, 10, 0x0400, 0, 0, Caller}, {0x2700, 0, 10, 0x0400, Caller}, 0, {FcbImage},
     "10 records, FCB at $5000:0400 -> all records read"},
    {{0x2700, 0, 10, 0x0400, 0, 0, Caller}, {0x2701, 0, 3, 0x0400, Caller}, 0, {FcbImage},
     "10 records, FCB at $5000:0400 -> 3 recs read, end of file"},
    {{0x2700, 0, 10, 0x0400, 0, 0, Caller}, {0x2703, 0, 3, 0x0400, Caller}, 0, {FcbImage},
     "10 records, FCB at $5000:0400 -> 3 recs read, Partial rec read at EOF"},
    {{0x2700, 0, 10, 0x0400, 0, 0, Caller}, {0x2702, 0, 0, 0x0400, Caller}, 0, {FcbImage},
     "10 records, FCB at $5000:0400 -> 0 recs read, segment wrap"},
    {{0x2700, 0, 10, 0x0400, 0, 0, Caller}, {0x2707, 0, 1, 0x0400, Caller}, 0, {FcbImage},
     "10 records, FCB at $5000:0400 -> 1 recs read, AL=$07"},
    {{0x2800, 0, 5, 0x0400, 0, 0, Caller}, {0x2800, 0, 5, 0x0400, Caller}, 0, {FcbImage},
     "5 records, FCB at $5000:0400 -> all records written"},
    {{0x2800, 0, 5, 0x0400, 0, 0, Caller}, {0x2801, 0, 2, 0x0400, Caller}, 0, {FcbImage},
     "5 records, FCB at $5000:0400 -> 2 recs written, disk full"},
    {{0x2800, 0, 5, 0x0400, 0, 0, Caller}, {0x2802, 0, 0, 0x0400, Caller}, 0, {FcbImage},
     "5 records, FCB at $5000:0400 -> 0 recs written, segment wrap"},
    {{0x2800, 0, 5, 0x0400, 0, 0, Caller}, {0x2803, 0, 4, 0x0400, Caller}, 0, {FcbImage},
     "5 records, FCB at $5000:0400 -> 4 recs written, AL=$03"},
    {{0x2901, 0, 0, 0, 0x0081, 0x0200, Caller, Other}, {0x2900, 0, 0, 0, Caller, Other}, 0, {ParseImage},
     " A:FILE.EXT"},
    {{0x2900, 0, 0, 0, 0x0100, 0x0200, Caller, Other}, {0x2900, 0, 0, 0, Caller, Other}, 0, {LongPathImage},
     VUZ_UPPER VUZ_UPPER VUZ_UPPER VUZ_UPPER VUZ_UPPER VUZ_UPPER VUZ_UPPER "ABCDEFGHI"},
    {{0x2F00}, {0x2F00, 0x0080, 0, 0, 0, 0x1234}, 0, {}, "-> $1234:0080"},
    {{0x3200, 0, 0, 0x0003}, {0x3200, 0x0042, 0, 0x0003, 0x00C9}, 0, {}, "Logical drive C: -> $00C9:0042"},
    {{0x3600, 0, 0, 0x0000}, {2, 500, 512, 720}, 0, {}, "Default drive -> 512,000 bytes"},
    {{0x3600, 0, 0, 0x0003}, {0xFFFF, 500, 512, 720}, 0, {}, "Drive 3 -> (Invalid drive)"},
    {{0x3600, 0, 0, 0x0004}, {64, 65535, 512, 65535}, 0, {}, "Drive 4 -> 2,147,450,880 bytes"},
    {{0x3600, 0, 0, 0x0005}, {128, 65535, 512, 65535}, 0, {}, "Drive 5 -> 4,294,901,760 bytes"},
    {{0x3600, 0, 0, 0x0001}, {0x8000, 0xFFFF, 0x0200}, 0, {}, "Drive 1 -> 4,278,190,080 bytes"},
    {{0x3600, 0, 0, 0x0002}, {0x0400, 0x4000, 0x0400}, 0, {}, "Drive 2 -> 0 bytes"},

    // ---- Handle files and directories ----
    {{0x3900, 0, 0, 0x0100, 0, 0, Caller}, {0x3900, 0, 0, 0x0100, Caller}, 0, {PathImage},
     "C:\\DOS\\X.TXT -> successful"},
    {{0x3900, 0, 0, 0x0100, 0, 0, Caller}, {0x0005, 0, 0, 0x0100, Caller, 0, CF}, 5, {PathImage},
     "C:\\DOS\\X.TXT -> Error 5"},
    {{0x3A00, 0, 0, 0x0100, 0, 0, Caller}, {0x0010, 0, 0, 0x0100, Caller, 0, CF}, 16, {PathImage},
     "C:\\DOS\\X.TXT -> Error 16"},
    {{0x3B00, 0, 0, 0x0100, 0, 0, Caller}, {0x3B00, 0, 0, 0x0100, Caller}, 0, {PathImage},
     "C:\\DOS\\X.TXT -> successful"},
    {{0x3C00, 0, 0x0021, 0x0100, 0, 0, Caller}, {0x0005, 0, 0x0021, 0x0100, Caller}, 0, {PathImage},
     "[R    A] C:\\DOS\\X.TXT -> Handle 5"},
    {{0x3C00, 0, 0x0020, 0x0100, 0, 0, Caller}, {0x0005, 0, 0x0002, 0x0100, Caller}, 0, {PathImage},
     "[ H    ] C:\\DOS\\X.TXT -> Handle 5"},
    {{0x3C00, 0, 0x0020, 0x0100, 0, 0, Caller}, {0x0004, 0, 0x0020, 0x0100, Caller, 0, CF}, 4, {PathImage},
     "[     A] C:\\DOS\\X.TXT -> Error 4"},
    {{0x3D02, 0, 0, 0x0100, 0, 0, Caller}, {0x0005, 0, 0, 0x0100, Caller}, 0, {PathImage},
     "C:\\DOS\\X.TXT -> Handle 5"},
    {{0x3D00, 0, 0, 0x0100, 0, 0, Caller}, {0x0003, 0, 0, 0x0100, Caller, 0, CF}, 2, {PathImage},
     "C:\\DOS\\X.TXT -> Error 2"},
    {{0x3D00, 0, 0, 0x0100, 0, 0, Caller}, {0x0014, 0, 0, 0x0100, Caller}, 0, {LongPathImage},
     VUZ_UPPER VUZ_UPPER VUZ_UPPER VUZ_UPPER VUZ_UPPER VUZ_UPPER VUZ_UPPER "ABCDEFGHI -> Handle 20"},
    {{0x3E00, 5}, {0x3E00, 5}, 0, {}, "Handle 5"},
    {{0x3E00, 5}, {0x0006, 5, 0, 0, 0, 0, CF}, 6, {}, "Handle 5 -> Error 6"},
    {{0x3F00, 5, 0, 0x0100, 0, 0, Caller}, {0x0000, 5, 0, 0x0100, Caller}, 0, {}, "Handle 5, 0 bytes ->  read 0 bytes"},
    {{0x3F00, 5, 512, 0x0100, 0, 0, Caller}, {0x0000, 5, 512, 0x0100, Caller}, 0, {},
     "Handle 5, 512 bytes ->  read 0 bytes (at EOF)"},
    {{0x3F00, 5, 512, 0x0100, 0, 0, Caller}, {100, 5, 512, 0x0100, Caller}, 0, {},
     "Handle 5, 512 bytes ->  read 100 bytes (partial read)"},
    {{0x3F00, 5, 512, 0x0100, 0, 0, Caller}, {512, 5, 512, 0x0100, Caller}, 0, {},
     "Handle 5, 512 bytes ->  read 512 bytes"},
    {{0x3F00, 0, 65535, 0x0100, 0, 0, Caller}, {65535, 0, 65535, 0x0100, Caller}, 0, {},
     "Handle 0, 65535 bytes ->  read 65535 bytes"},
    {{0x3F00, 5, 512, 0x0100, 0, 0, Caller}, {0x0006, 5, 512, 0x0100, Caller, 0, CF}, 6, {},
     "Handle 5, 512 bytes -> Error 6"},
    {{0x4000, 1, 100, 0x0100, 0, 0, Caller}, {100, 1, 100, 0x0100, Caller}, 0, {},
     "Handle 1, 100 bytes ->  wrote 100 bytes"},
    {{0x4000, 1, 100, 0x0100, 0, 0, Caller}, {40, 1, 100, 0x0100, Caller}, 0, {},
     "Handle 1, 100 bytes ->  wrote 40 bytes"},
    {{0x4000, 1, 0, 0x0100, 0, 0, Caller}, {7, 1, 0, 0x0100, Caller}, 0, {}, "Handle 1, 0 bytes ->  EOF now here"},
    {{0x4000, 1, 100, 0x0100, 0, 0, Caller}, {0x0005, 1, 100, 0x0100, Caller, 0, CF}, 5, {},
     "Handle 1, 100 bytes -> Error 5"},
    {{0x4100, 0, 0, 0x0100, 0, 0, Caller}, {0x4100, 0, 0, 0x0100, Caller}, 0, {PathImage},
     "C:\\DOS\\X.TXT ->  Deleted"},
    {{0x4100, 0, 0, 0x0100, 0, 0, Caller}, {0x0002, 0, 0, 0x0100, Caller, 0, CF}, 2, {PathImage},
     "C:\\DOS\\X.TXT ->  Error 2"},
    {{0x4200, 5, 0, 100}, {100, 5, 0, 0}, 0, {}, "Handle 5, 100 bytes -> to byte 100"},
    {{0x4201, 5, 0, 0}, {0x0000, 5, 0, 0x0001}, 0, {}, "Handle 5, 0 bytes -> (get pos:) at byte 65536"},
    {{0x4201, 5, 0, 10}, {110, 5, 0, 0}, 0, {}, "Handle 5, 10 bytes -> to byte 110"},
    {{0x4202, 5, 0, 0}, {0x0000, 5, 0, 0x0002}, 0, {}, "Handle 5, 0 bytes -> (get size:) 131072 bytes"},
    {{0x4202, 5, 0xFFFF, 0xFFFF}, {0x1FFF, 5, 0xFFFF, 0}, 0, {}, "Handle 5, -1 bytes -> to byte 8191"},
    {{0x4200, 5, 0x8000, 0}, {0xFFFF, 5, 0x8000, 0x7FFF}, 0, {}, "Handle 5, -2147483648 bytes -> to byte 2147483647"},
    {{0x4203, 5, 0, 0}, {0x0001, 5, 0, 0, 0, 0, CF}, 1, {}, "Handle 5, 0 bytes -> to byte 1???"},
    {{0x4300, 0, 0, 0x0100, 0, 0, Caller}, {0x4300, 0, 0x0021, 0x0100, Caller}, 0, {PathImage},
     "-> [R    A] C:\\DOS\\X.TXT -> [R    A]"},
    {{0x4301, 0, 0x0002, 0x0100, 0, 0, Caller}, {0x4301, 0, 0x0002, 0x0100, Caller}, 0, {PathImage},
     "[ H    ] C:\\DOS\\X.TXT -> [ H    ]"},
    {{0x4300, 0, 0, 0x0100, 0, 0, Caller}, {0x0002, 0, 0, 0x0100, Caller, 0, CF}, 2, {PathImage},
     "-> [      ] C:\\DOS\\X.TXT ->  Error 2"},
    {{0x4302, 0, 0, 0x0100, 0, 0, Caller}, {0x4302, 0, 0x0000, 0x0100, Caller}, 0, {PathImage},
     " C:\\DOS\\X.TXT -> [      ]"},
    {{0x4500, 1}, {0x0005, 1}, 0, {}, "Handle 1 -> new handle 5"},
    {{0x4500, 1}, {0x0004, 1, 0, 0, 0, 0, CF}, 4, {}, "Handle 1 -> Error 4"},
    {{0x4600, 1, 5}, {0x4600, 1, 5}, 0, {}, "Redirect handle 5 to handle 1 -> successful"},
    {{0x4600, 1, 5}, {0x0006, 1, 5, 0, 0, 0, CF}, 6, {}, "Redirect handle 5 to handle 1 -> Error 6"},
    {{0x4700, 0, 0, 0x0000, 0x0300, 0, Caller}, {0x0100, 0, 0, 0x0000, Caller}, 0, {DirectoryImage},
     "Drive 0 -> DOS\\UTIL"},
    {{0x4700, 0, 0, 0x0003, 0x0300, 0, Caller}, {0x0100, 0, 0, 0x0003, Caller}, 0, {LongDirectoryImage},
     "Drive 3 -> " VUZ_UPPER VUZ_UPPER VUZ_UPPER VUZ_UPPER VUZ_UPPER VUZ_UPPER "ABCD"},
    {{0x4700, 0, 0, 0x0009, 0x0300, 0, Caller}, {0x000F, 0, 0, 0x0009, Caller, 0, CF}, 15, {DirectoryImage},
     "Drive 9 -> Error 15"},
    {{0x4E00, 0, 0x0010, 0x0100, 0, 0, Caller}, {0x0000, 0, 0x0010, 0x0100, Caller}, 0, {PathImage, DtaFoundImage},
     "[    D ] C:\\DOS\\X.TXT -> README.TXT"},
    {{0x4E00, 0, 0x0010, 0x0100, 0, 0, Caller}, {0x0012, 0, 0x0010, 0x0100, Caller, 0, CF}, 2,
     {PathImage, DtaFoundImage}, "[    D ] C:\\DOS\\X.TXT -> No matching files found"},
    {{0x4E00, 0, 0x0000, 0x0100, 0, 0, Caller}, {0x0003, 0, 0, 0x0100, Caller, 0, CF}, 3, {PathImage, DtaFoundImage},
     "[      ] C:\\DOS\\X.TXT -> Error 3"},
    {{0x4E00, 0, 0x0027, 0x0100, 0, 0, Caller}, {0x0002, 0, 0x0027, 0x0100, Caller, 0, CF}, 5,
     {PathImage, DtaFoundImage}, "[RHS  A] C:\\DOS\\X.TXT -> Error 5"},
    {{0x4F00}, {0x0000}, 0, {DtaFoundImage}, " -> README.TXT"},
    {{0x4F00}, {0x0012, 0, 0, 0, 0, 0, CF}, 18, {DtaFoundImage}, " -> No more matching files found"},
    {{0x4F00}, {0x0006, 0, 0, 0, 0, 0, CF}, 6, {DtaFoundImage}, " -> Error 6"},
    {{0x5600, 0, 0, 0x0100, 0, 0x0200, Caller, Other}, {0x5600, 0, 0, 0x0100, Caller, Other}, 0,
     {PathImage, NewNameImage}, "C:\\DOS\\X.TXT as D:\\NEW.TXT -> successful"},
    {{0x5600, 0, 0, 0x0100, 0, 0x0200, Caller, Other}, {0x0011, 0, 0, 0x0100, Caller, Other, CF}, 17,
     {PathImage, NewNameImage}, "C:\\DOS\\X.TXT as D:\\NEW.TXT -> Error 17"},
    {{0x5700, 5}, {0x5700, 5, 0xBF7D, 0x1723}, 0, {}, "Handle 5 -> 09/03/91 23:59:58"},
    {{0x5700, 5}, {0x5700, 5, 0x28E0, 0x5D9A}, 0, {}, "Handle 5 -> 12/26/26 05:07:00"},
    {{0x5701, 5, 0x0000, 0x1723}, {0x5701, 5, 0x0000, 0x1723}, 0, {}, "Handle 5, 09/03/91 00:00:00 -> successful"},
    {{0x5700, 5}, {0x0006, 5, 0, 0, 0, 0, CF}, 6, {}, "Handle 5 -> Error 6"},
    {{0x5701, 5, 0x0000, 0x1723}, {0x0005, 5, 0, 0x1723, 0, 0, CF}, 5, {}, "Handle 5, 09/03/91 00:00:00 -> Error 5"},
    {{0x5702, 5}, {0x5702, 5}, 0, {}, " -> successful"},
    {{0x5702, 5}, {0x0001, 5, 0, 0, 0, 0, CF}, 1, {}, " -> Error 1"},
    {{0x5A00, 0, 0x0000, 0x0100, 0, 0, Caller}, {0x0005, 0, 0, 0x0400, Other}, 0, {TempDirImage, TempNameImage},
     "[      ] C:\\TMP\\ -> Handle 5, C:\\TMP\\A1B2C3D4"},
    {{0x5A00, 0, 0x0002, 0x0100, 0, 0, Caller}, {0x0003, 0, 0x0002, 0x0100, Caller, 0, CF}, 99, {TempDirImage},
     "[ H    ] C:\\TMP\\ -> Error 3"},
    {{0x5B00, 0, 0x0020, 0x0100, 0, 0, Caller}, {0x0006, 0, 0x0020, 0x0100, Caller}, 0, {PathImage},
     "[     A] C:\\DOS\\X.TXT -> Handle 6"},
    {{0x5B00, 0, 0x0020, 0x0100, 0, 0, Caller}, {0x0050, 0, 0x0020, 0x0100, Caller, 0, CF}, 2, {PathImage},
     "[     A] C:\\DOS\\X.TXT -> Error 80"},
    {{0x5C00, 5, 0x0001, 0x0000, 0x0000, 0x0100}, {0x5C00, 5, 0x0001}, 0, {}, "Handle 5, offset 65536, length 256"},
    {{0x5C01, 5, 0x0000, 0x0200, 0xFFFF, 0xFFFF}, {0x0021, 5, 0, 0x0200, 0, 0, CF}, 1, {},
     "Handle 5, offset 512, length -1 -> Error 33"},
    {{0x6700, 40}, {0x6700, 40}, 0, {}, "Desired handles: 40"},
    {{0x6800, 5}, {0x6800, 5}, 0, {}, "Handle 5"},
    {{0x6800, 5}, {0x0006, 5, 0, 0, 0, 0, CF}, 6, {}, "Handle 5"},
    {{0x6C00, 0x0042, 0x0020, 0x0011, 0x0100, 0, Caller}, {0x0005, 0x0042, 0x0002, 0x0011, Caller}, 0, {PathImage},
     "BX=$0042, CX=$0020, DX=$11-> AX=$0005, CX=$0002"},
    {{0x6C01, 0x00A2, 0x0000, 0x0112, 0x0100, 0, Caller}, {0x0002, 0x00A2, 0x0000, 0x0112, Caller, 0, CF}, 2,
     {PathImage}, "AL=$01! BX=$00A2, CX=$0000, DX=$12-> AX=$0002, CX=$0000"},

    // ---- IOCTL ----
    {{0x4400, 5}, {0x4400, 5, 0, 0x80D3}, 0, {}, "Handle 5 -> dx=$80D3"},
    {{0x4400, 5}, {0x4400, 6, 0, 0x0042}, 0, {}, "Handle 6 -> dx=$0042"},
    {{0x4401, 1, 0, 0x00C0}, {0x4401, 1, 0, 0x00C0}, 0, {}, "Handle 1 dx=$00C0"},
    {{0x4402, 3, 100, 0x0100, 0, 0, Caller}, {0x0004, 3, 100, 0x0100, Caller}, 0, {}, "Handle 3, 100 bytes"},
    {{0x4403, 4, 7, 0x0100, 0, 0, Caller}, {0x0007, 4, 7, 0x0100, Caller}, 0, {}, "Handle 4, 7 bytes"},
    {{0x4404, 0x0003, 512, 0x0100, 0, 0, Caller}, {0x0200, 0x0003, 512, 0x0100, Caller}, 0, {}, "Drive #3, 512 bytes"},
    {{0x4405, 0x0102, 1, 0x0100, 0, 0, Caller}, {0x0001, 0x0102, 1, 0x0100, Caller}, 0, {}, "Drive #2, 1 bytes"},
    {{0x4406}, {0x4400}, 0, {}, "Handle 0 -> Not ready or EOF"},
    {{0x4406}, {0x44FF}, 0, {}, "Handle 0 -> Ready or Not EOF"},
    {{0x4406}, {0x4401}, 0, {}, "Handle 0 -> Unknown Code"},
    {{0x4407, 1}, {0x4400, 1}, 0, {}, "Handle 1 -> Not ready (AL=00)"},
    {{0x4407, 1}, {0x44FF, 1}, 0, {}, "Handle 1 -> Ready"},
    {{0x4407, 1}, {0x4401, 1}, 0, {}, "Handle 1 -> Unknown Code"},
    {{0x4408, 0x0003}, {0x0001, 0x0003}, 0, {}, "Drive #3 -> Medium Not Removable"},
    {{0x4408, 0x0001}, {0x0000, 0x0001}, 0, {}, "Drive #1 -> Medium Removable"},
    {{0x4408, 0x0001}, {0x000F, 0x0001}, 0, {}, "Drive #1 -> Unknown Code"},
    {{0x4408, 0x0001}, {0x00FF, 0x0001}, 0, {}, "Drive #1 -> Unknown Code"},
    {{0x4409, 0x0003}, {0x4409, 0x0003, 0, 0x1000}, 0, {}, "Drive #3 -> Device Remote"},
    {{0x4409, 0x0003}, {0x4409, 0x0003, 0, 0x0800}, 0, {}, "Drive #3 -> Device Local"},
    {{0x4409, 0x0003}, {0x4409, 0x0003, 0, 0xEFFF}, 0, {}, "Drive #3 -> Device Local"},
    {{0x440A, 5}, {0x440A, 5, 0, 0x8000}, 0, {}, "Handle 5 -> Handle Remote"},
    {{0x440A, 5}, {0x440A, 5, 0, 0x7FFF}, 0, {}, "Handle 5 -> Handle Local"},
    {{0x440B, 0, 1, 3}, {0x440B, 0, 1, 3}, 0, {}, "3 retries, delay 1"},
    {{0x440C, 5, 0x0365}, {0x440C, 5, 0x0365}, 0, {}, "Handle 5"},
    {{0x440D, 0x0003, 0x0860}, {0x440D, 0x0003, 0x0860}, 0, {}, "Drive #3"},
    {{0x440E, 0x0000}, {0x4400, 0x0000}, 0, {}, "Drive #0"},
    {{0x440F, 0x0002}, {0x4402, 0x0002}, 0, {}, "Drive #2"},
    {{0x4410, 5}, {0x4410, 5}, 0, {}, ""},
    {{0x44FF, 5}, {0x44FF, 5}, 0, {}, ""},
    {{0x4400, 5}, {0x0006, 5, 0, 0, 0, 0, CF}, 6, {}, "Error 6"},
    {{0x440B, 0, 1, 3}, {0x0001, 0, 1, 3, 0, 0, CF}, 1, {}, "Error 1"},
    {{0x4420, 5}, {0x0001, 5, 0, 0, 0, 0, CF}, 1, {}, "Error 1"},

    // ---- Memory, process and system ----
    {{0x2521, 0, 0, 0xABCD, 0, 0, 0x1234}, {0x2521, 0, 0, 0xABCD, 0x1234}, 0, {}, "Int $21 to $1234:ABCD"},
    {{0x2600, 0, 0, 0x2000}, {0x2600, 0, 0, 0x2000}, 0, {}, "Segment address $2000"},
    {{0x2A00}, {0x2A01, 0, 1991, 0x0C05}, 0, {}, "-> Mon Dec 05/91"},
    {{0x2A00}, {0x2A06, 0, 2026, 0x0C1A}, 0, {}, "-> Sat Dec 26/26"},
    {{0x2A00}, {0x2A07, 0, 1991, 0x0D05}, 0, {}, "-> 13/05/91"},
    {{0x2B00, 0, 1991, 0x0C05}, {0x2B00, 0, 1991, 0x0C05}, 0, {}, "Dec 05/91"},
    {{0x2B03, 0, 2024, 0x021E}, {0x2BFF, 0, 2024, 0x021E}, 0, {}, "Feb 30/24 (Invalid date)"},
    {{0x2C00}, {0x2C00, 0, 0x0905, 0x004B}, 0, {}, "-> 09:05:00.75"},
    {{0x2D00, 0, 0x173B, 0x3B63}, {0x2D00, 0, 0x173B, 0x3B63}, 0, {}, "23:59:59.99"},
    {{0x2D00, 0, 0x1900, 0x0000}, {0x2DFF, 0, 0x1900, 0x0000}, 0, {}, "25:00:00.00 (Invalid time)"},
    {{0x2E00}, {0x2E00}, 0, {}, "(Don't verify after writes)"},
    {{0x2E01}, {0x2E01}, 0, {}, "(Verify after writes)"},
    {{0x2E02}, {0x2E02}, 0, {}, ""},
    {{0x3000}, {0x1E03, 0x0000}, 0, {}, "-> 3.30"},
    {{0x3000}, {0x0503, 0x0000}, 0, {}, "-> 3.5"},
    {{0x3000}, {0x0005, 0xFF00}, 0, {}, "-> 5.0 (OEM #255)"},
    {{0x3000}, {0x1606, 0x00FF}, 0, {}, "-> 6.22 (OEM #0)"},
    {{0x3000}, {0x1E00, 0x1234}, 0, {}, "-> Pre-2.0"},
    {{0x3300}, {0x3300, 0, 0, 0x0001}, 0, {}, "-> On"},
    {{0x3300}, {0x3300, 0, 0, 0x0000}, 0, {}, "-> Off"},
    {{0x3301, 0, 0, 0x0001}, {0x3301, 0, 0, 0x0001}, 0, {}, "On"},
    {{0x3301, 0, 0, 0x0002}, {0x3301, 0, 0, 0x0002}, 0, {}, "Off"},
    {{0x3302, 0, 0, 0x0001}, {0x3302, 0, 0, 0x0000}, 0, {}, "On (exchanged with Off)"},
    {{0x3302, 0, 0, 0x0000}, {0x3302, 0, 0, 0x0001}, 0, {}, "Off (exchanged with On)"},
    {{0x3305}, {0x3305, 0, 0, 0x0003}, 0, {}, "-> C:"},
    {{0x3306}, {0x33FF}, 0, {}, "Invalid subfunction: $06"},
    {{0x33FF}, {0x33FF}, 0, {}, "Invalid subfunction: $FF"},
    {{0x351C}, {0x351C, 0xFEA5, 0, 0, 0, 0xF000}, 0, {}, "Int $1C -> $F000:FEA5"},
    {{0x3560}, {0x3560, 0x0000, 0, 0, 0, 0x0000}, 0, {}, "Int $60 -> No interrupt handler"},
    {{0x3561}, {0x3561, 0x0001, 0, 0, 0, 0x0000}, 0, {}, "Int $61 -> $0000:0001"},
    {{0x3800, 0, 0, 0x0100, 0, 0, Caller}, {0x0000, 44, 0, 0x0100, Caller}, 0, {}, "-> Great Britain"},
    {{0x3800, 0, 0, 0x0100, 0, 0, Caller}, {0x0000, 81, 0, 0x0100, Caller}, 0, {}, "-> Unknown country ($0051)"},
    {{0x3801, 0, 0, 0xFFFF}, {0x3801, 0}, 0, {}, "-> United States"},
    {{0x3831, 44, 0, 0xFFFF}, {0x3831, 44}, 0, {}, "-> West Germany"},
    {{0x38FE, 44, 0, 0xFFFF}, {0x38FE, 44}, 0, {}, "-> Unknown country ($00FE)"},
    {{0x38FF, 358, 0, 0xFFFF}, {0x38FF, 358}, 0, {}, "-> Finland"},
    {{0x38FF, 972, 0, 0xFFFF}, {0x0002, 972, 0, 0xFFFF, 0, 0, CF}, 2, {}, "-> Israel"},
    {{0x4800, 256}, {0x2000, 256}, 0, {}, "256 paragraphs -> segment $2000"},
    {{0x4800, 0xFFFF}, {0x0008, 1000, 0, 0, 0, 0, CF}, 0, {},
     "65535 paragraphs -> Error 8, largest block 1000 paragraphs"},
    {{0x4900, 0, 0, 0, 0, 0, 0, 0x2000}, {0x4900, 0, 0, 0, 0, 0x2000}, 0, {}, "at segment $2000"},
    {{0x4900, 0, 0, 0, 0, 0, 0, 0x2000}, {0x0009, 0, 0, 0, 0, 0x2000, CF}, 0, {}, "at segment $2000 -> Error 9"},
    {{0x4A00, 100, 0, 0, 0, 0, 0, 0x2000}, {0x4A00, 100, 0, 0, 0, 0x2000}, 0, {},
     " to 100 paragraphs at segment $2000"},
    {{0x4A00, 100, 0, 0, 0, 0, 0, 0x2000}, {0x0008, 50, 0, 0, 0, 0x2000, CF}, 0, {},
     " to 100 paragraphs at segment $2000 -> Error 8, largest block 50 paragraphs"},
    {{0x4D00}, {0x0001}, 0, {}, "-> Normal $00/$4C terminate, returned 1"},
    {{0x4D00}, {0x0100}, 0, {}, "-> Control-C pressed, returned 0"},
    {{0x4D00}, {0x02FF}, 0, {}, "-> Critical device error, returned 255"},
    {{0x4D00}, {0x0300}, 0, {}, "-> Normal $31 terminate, returned 0"},
    {{0x4D00}, {0x0405}, 0, {}, "-> Unknown terminate, returned 5"},
    {{0x4D00}, {0xFF00}, 0, {}, "-> Unknown terminate, returned 0"},
    {{0x5400}, {0x5401}, 0, {}, "-> On"},
    {{0x5400}, {0x5400}, 0, {}, "-> Off"},
    {{0x5400}, {0x5402}, 0, {}, "-> Off"},
    {{0x5800}, {0x0000}, 0, {}, "-> First fit"},
    {{0x5800}, {0x0081}, 0, {}, "-> Unknown method 129"},
    {{0x5800}, {0x0001, 0, 0, 0, 0, 0, CF}, 0, {}, "-> Error 1"},
    {{0x5801, 0x0002}, {0x5801, 0x0002}, 0, {}, "Last fit"},
    {{0x5801, 0x0103}, {0x0001, 0x0103, 0, 0, 0, 0, CF}, 0, {}, "Unknown method 3 -> Error 1"},
    {{0x5802, 0x0001}, {0x5802, 0x0001}, 0, {}, ""},
    {{0x5803, 0x0001}, {0x0001, 0x0001, 0, 0, 0, 0, CF}, 0, {}, ""},
    {{0x5900, 0x0000}, {0x0002, 0x0801, 0x0200}, 0, {}, "-> AX=$0002, BH=$08, BL=$01, CH=$02"},
    {{0x5900, 0x0001}, {0x0012, 0x0C03, 0xFF00}, 0, {}, "BX=$0001! -> AX=$0012, BH=$0C, BL=$03, CH=$FF"},
    {{0x6200}, {0x6200, 0x1234}, 0, {}, "-> Segment $1234"},
    {{0x6501, 0xFFFF, 41, 0xFFFF}, {0x6501, 0xFFFF, 41, 0xFFFF}, 0, {}, "AL=$01 Country=-1"},
    {{0x6507, 0xFFFF, 41, 49}, {0x6507, 0xFFFF, 41, 49}, 0, {}, "AL=$07 Country=49"},
    {{0x6523, 0, 0, 0x8000}, {0x6523, 0, 0, 0x8000}, 0, {}, "AL=$23 Country=-32768"},
    {{0x6601}, {0x6601, 437, 0, 850}, 0, {}, "-> Active: 437, default: 850"},
    {{0x6600}, {0x0001, 0, 0, 0, 0, 0, CF}, 1, {}, "-> Active: 0, default: 0"},
    {{0x6602, 850}, {0x6602, 850}, 0, {}, "Page 850"},
};

#undef VUZ_LETTERS
#undef VUZ_UPPER
#undef VUZ_FCB
#undef VUZ_EXTENDED
#undef VUZ_RENAME
#undef VUZ_DTA_NAME
