// Information texts of the FCB, disk transfer area and drive functions. They
// report failure in AL, never through the carry flag. The FCB is the one at
// DS:DX as sent, read after the call.
#include "decode/information.h"

using namespace text_pieces;

namespace {

constexpr Piece FcbPieces[] = {
    // select disk, 0 = A
    Row(0x0E),
    "Physical drive ", Letter(DL, 'A'), ":",
    // open, close, delete, create: found or not by ret AL
    Row(0x0F),
    Decode(FcbName), If(Is(RetAL, 0)), " (found & opened)", Else, " (not found)", End,
    Row(0x10),
    Decode(FcbName), If(Is(RetAL, 0)), " (found & closed)", Else, " (not found)", End,
    Row(0x13),
    Decode(FcbName), If(Is(RetAL, 0)), " (at least one matching file)", Else, " (no matching files found)", End,
    Row(0x16),
    Decode(FcbName), If(Is(RetAL, 0)), " (file created)", Else, " (no empty entries available)", End,
    // find first, find next: the entry found is in the disk transfer area
    Row(0x11), Row(0x12),
    Decode(FcbName), If(Is(RetAL, 0)), " -> ", Decode(FoundFcbName), Else, " (not found)", End,
    // sequential and random read
    Row(0x14), Row(0x21),
    Decode(FcbName), ", ", If(Is(AH, 0x14)), Decode(FcbCurrentRecord), Else, Decode(FcbRandomRecord), End,
    Choose(RetAL, 5),
    Item(" (successful read)"), Item(" (end of file)"), Item(" (DTA too small)"), Item(" (partial record read)"),
    Item(" (unknown error)"),
    // sequential and random write
    Row(0x15), Row(0x22),
    Decode(FcbName), ", ", If(Is(AH, 0x15)), Decode(FcbCurrentRecord), Else, Decode(FcbRandomRecord), End,
    Choose(RetAL, 4),
    Item(" (successful write)"), Item(" (disk full)"), Item(" (DTA too small)"), Item(" (unknown error)"),
    // rename: old name " as " new name
    Row(0x17),
    Decode(RenameFcbNames),
    // current disk, 0 = A
    Row(0x19),
    "-> Physical drive ", Letter(RetAL, 'A'), ":",
    // set disk transfer address
    Row(0x1A),
    "$", Hex4(DS), ":", Hex4(DX),
    // default drive data
    Row(0x1B),
    "-> ", Dec(RetAL), " scts/clst, ", Dec(RetCX), " byts/sctr, ", Dec(RetDX), " clsts/drv, FAT ID $",
    ByteAt(RetDS, RetBX),
    // drive data: nothing of the result
    Row(0x1C),
    Drive(DL),
    // default drive parameter block
    Row(0x1F),
    "(For current disk) -> $", Hex4(RetDS), ":", Hex4(RetBX),
    // file size, in records
    Row(0x23),
    Decode(FcbName), ", ", Decode(FcbRecordCount), If(Is(RetAL, 0)), " (file found)", Else, " (file not found)", End,
    // set random record
    Row(0x24),
    Decode(FcbName), ", ", Decode(FcbRandomRecord),
    // random block read and write: the records moved only when not all were
    Row(0x27), Row(0x28),
    Dec(CX), " records, FCB at $", Hex4(DS), ":", Hex4(DX), " -> ",
    If(Is(AH, 0x27)),
        If(Not(Is(RetAL, 0))), Dec(RetCX), " recs read, ", End,
        Choose(RetAL, 5),
        Item("all records read"), Item("end of file"), Item("segment wrap"), Item("Partial rec read at EOF"), Item(""),
    Else,
        If(Not(Is(RetAL, 0))), Dec(RetCX), " recs written, ", End,
        Choose(RetAL, 4),
        Item("all records written"), Item("disk full"), Item("segment wrap"), Item(""),
    End,
    // parse file name: the text being parsed
    Row(0x29),
    Path(DS, SI),
    // get disk transfer address
    Row(0x2F),
    "-> $", Hex4(RetES), ":", Hex4(RetBX),
    // drive parameter block
    Row(0x32),
    Drive(DL), " -> $", Hex4(RetDS), ":", Hex4(RetBX),
    // free disk space
    Row(0x36),
    If(Is(DL, 0)), "Default drive", Else, "Drive ", Dec(DL), End,
    If(Is(RetAX, 0xFFFF)), " -> (Invalid drive)", Else, " -> ", Decode(FreeSpace), " bytes", End,
};

}  // namespace

VUZ_TEXT_TABLE(FcbTexts, FcbPieces);
