// Information text of function 44h, I/O control, by the subfunction in AL: a
// failed call shows only its extended error code; otherwise each piece below
// is shown when its subfunction condition holds, in this order.
#include "decode/information.h"

using namespace text_pieces;

namespace {

// The subfunctions that take a file handle (00h-03h, 06h, 07h, 0Ah, 0Ch), a
// drive number in BL (04h, 05h, 08h, 09h, 0Dh-0Fh), a byte count in CX
// (02h-05h), and those that answer with a status byte in AL (06h-08h), as
// bits of a mask.
constexpr uint16_t HandleSubfunctions = 0x14CF;
constexpr uint16_t DriveSubfunctions = 0xE330;
constexpr uint16_t CountSubfunctions = 0x003C;
constexpr uint16_t StatusSubfunctions = 0x01C0;

constexpr Piece IoctlPieces[] = {
    Row(0x44),
    If(Failed), "Error ", Dec(Ext), Stop, End,
    // DOS returns BX as it was sent
    If(In(AL, HandleSubfunctions)), "Handle ", Dec(RetBX), End,
    If(In(AL, DriveSubfunctions)), "Drive #", Dec(BL), End,
    // the device information word: got, set
    If(Is(AL, 0x00)), " -> dx=$", Hex4(RetDX), End,
    If(Is(AL, 0x01)), " dx=$", Hex4(DX), End,
    // the count asked for, not the count moved
    If(In(AL, CountSubfunctions)), ", ", Dec(CX), " bytes", End,
    // input and output status, removable medium, by ret AL (a second row of
    // the function: a row holds at most 255 bytes)
    Row(0x44),
    If(Is(AL, 0x06)),
        If(Is(RetAL, 0x00)), " -> Not ready or EOF", Stop, End,
        If(Is(RetAL, 0xFF)), " -> Ready or Not EOF", Stop, End,
    End,
    If(Is(AL, 0x07)),
        If(Is(RetAL, 0x00)), " -> Not ready (AL=00)", Stop, End,
        If(Is(RetAL, 0xFF)), " -> Ready", Stop, End,
    End,
    If(Is(AL, 0x08)),
        If(Is(RetAL, 0x00)), " -> Medium Removable", Stop, End,
        If(Is(RetAL, 0x01)), " -> Medium Not Removable", Stop, End,
    End,
    If(In(AL, StatusSubfunctions)), " -> Unknown Code", Stop, End,
    // remote drive (bit 12 of ret DX), remote handle (bit 15)
    Row(0x44),
    If(Is(AL, 0x09)), " -> Device ", If(Bit(RetDX, 12)), "Remote", Else, "Local", End, End,
    If(Is(AL, 0x0A)), " -> Handle ", If(Bit(RetDX, 15)), "Remote", Else, "Local", End, End,
    // sharing retry count
    If(Is(AL, 0x0B)), Dec(DX), " retries, delay ", Dec(CX), End,
};

}  // namespace

VUZ_TEXT_TABLE(IoctlTexts, IoctlPieces);
