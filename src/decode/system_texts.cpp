// Information texts of the memory, process and system functions. The memory
// functions show the error code the failed call returned in AX.
#include "decode/information.h"

using namespace text_pieces;

namespace {

constexpr Piece SystemPieces[] = {
    // set interrupt vector
    Row(0x25),
    "Int $", Hex2(AL), " to $", Hex4(DS), ":", Hex4(DX),
    // create new program segment prefix
    Row(0x26),
    "Segment address $", Hex4(DX),
    // date and time: got, or set (DOS answers an invalid one with AL = FFh)
    Row(0x2A),
    "-> ", Decode(ReturnedDate),
    Row(0x2B),
    Decode(SentDate), If(Is(RetAL, 0xFF)), " (Invalid date)", End,
    Row(0x2C),
    "-> ", Decode(ReturnedTime),
    Row(0x2D),
    Decode(SentTime), If(Is(RetAL, 0xFF)), " (Invalid time)", End,
    // set verify flag: DOS returns AL as it was sent
    Row(0x2E),
    If(Is(RetAL, 0)), "(Don't verify after writes)", End,
    If(Is(RetAL, 1)), "(Verify after writes)", End,
    // DOS version: major in AL, minor in AH, OEM number in BH
    Row(0x30),
    "-> ", If(Is(RetAL, 0)), "Pre-2.0", Stop, End,
    Dec(RetAL), ".", Dec(RetAH), If(Not(Is(RetBX, 0))), " (OEM #", Dec(RetBH), ")", End,
    // break flag and boot drive
    Row(0x33),
    If(Is(AL, 0x00)), "-> ", OnOff(RetDL), Stop, End,
    If(Is(AL, 0x01)), OnOff(DL), Stop, End,
    If(Is(AL, 0x02)), OnOff(DL), " (exchanged with ", OnOff(RetDL), ")", Stop, End,
    If(Is(AL, 0x05)), "-> ", Letter(RetDL, '@'), ":", Stop, End,
    "Invalid subfunction: $", Hex2(AL),
    // get interrupt vector
    Row(0x35),
    "Int $", Hex2(AL), " -> ",
    If(Is(RetES, 0)), If(Is(RetBX, 0)), "No interrupt handler", Stop, End, End,
    "$", Hex4(RetES), ":", Hex4(RetBX),
    // country: got in BX, set by AL, or by BX when AL = FFh
    Row(0x38),
    "-> ", If(Is(AL, 0x00)), Country(RetBX), Else, If(Is(AL, 0xFF)), Country(BX), Else, Country(AL), End, End,
    // allocate, free, resize memory
    Row(0x48),
    Dec(BX), " paragraphs -> ", If(Failed), "Error ", Dec(RetAX), ", largest block ", Dec(RetBX), " paragraphs",
    Else, "segment $", Hex4(RetAX), End,
    Row(0x49),
    "at segment $", Hex4(ES), If(Failed), " -> Error ", Dec(RetAX), End,
    Row(0x4A),
    " to ", Dec(BX), " paragraphs at segment $", Hex4(ES),
    If(Failed), " -> Error ", Dec(RetAX), ", largest block ", Dec(RetBX), " paragraphs", End,
    // return code of the child: how it ended (AH), its code (AL)
    Row(0x4D),
    "-> ", Choose(RetAH, 5),
    Item("Normal $00/$4C terminate"), Item("Control-C pressed"), Item("Critical device error"),
    Item("Normal $31 terminate"), Item("Unknown terminate"),
    ", returned ", Dec(RetAL),
    // get verify flag
    Row(0x54),
    "-> ", OnOff(RetAL),
    // allocation strategy: get, set
    Row(0x58),
    If(Is(AL, 0x00)), "-> ", If(Failed), "Error ", Dec(RetAX), Else, Strategy(RetAL), End, End,
    If(Is(AL, 0x01)), Strategy(BL), If(Failed), " -> Error ", Dec(RetAX), End, End,
    // extended error: BX should be 0
    Row(0x59),
    If(Not(Is(BX, 0))), "BX=$", Hex4(BX), "! ", End,
    "-> AX=$", Hex4(RetAX), ", BH=$", Hex2(RetBH), ", BL=$", Hex2(RetBL), ", CH=$", Hex2(RetCH),
    // program segment prefix
    Row(0x62),
    "-> Segment $", Hex4(RetBX),
    // extended country information: country FFFFh (the current one) is -1
    Row(0x65),
    "AL=$", Hex2(AL), " Country=", Signed(DX),
    // code page: set, or got
    Row(0x66),
    If(Is(AL, 0x02)), "Page ", Dec(BX), Else, "-> Active: ", Dec(RetBX), ", default: ", Dec(RetDX), End,
};

}  // namespace

VUZ_TEXT_TABLE(SystemTexts, SystemPieces);
