// Information texts of the handle file and directory functions. These report
// failure through the carry flag: Ext is the extended error code, asked of
// DOS right after the failed call; some rows show the call's own code in AX.
#include "decode/information.h"

using namespace text_pieces;

namespace {

constexpr Piece HandlePieces[] = {
    // create, remove, change directory
    Row(0x39), Row(0x3A), Row(0x3B),
    Path(DS, DX), " -> ", If(Failed), "Error ", Dec(Ext), Else, "successful", End,
    // create file: the attributes as DOS leaves them in CX
    Row(0x3C),
    Attributes(RetCX), " ", Path(DS, DX), " -> ", If(Failed), "Error ", Dec(Ext), Else, "Handle ", Dec(RetAX), End,
    // open file
    Row(0x3D),
    Path(DS, DX), " -> ", If(Failed), "Error ", Dec(Ext), Else, "Handle ", Dec(RetAX), End,
    // close file
    Row(0x3E),
    "Handle ", Dec(BX), If(Failed), " -> Error ", Dec(Ext), End,
    // read: with a remark on a short read
    Row(0x3F),
    "Handle ", Dec(BX), ", ", Dec(CX), " bytes -> ", If(Failed), "Error ", Dec(Ext), Stop, End,
    " read ", Dec(RetAX), " bytes",
    If(Is(RetAX, 0)),
        If(Not(Is(CX, 0))), " (at EOF)", End,
    Else,
        If(Below(RetAX, CX)), " (partial read)", End,
    End,
    // write: 0 bytes cuts or extends the file here
    Row(0x40),
    "Handle ", Dec(BX), ", ", Dec(CX), " bytes -> ", If(Failed), "Error ", Dec(Ext), Stop, End,
    If(Is(CX, 0)), " EOF now here", Else, " wrote ", Dec(RetAX), " bytes", End,
    // delete file
    Row(0x41),
    Path(DS, DX), " -> ", If(Failed), " Error ", Dec(Ext), Else, " Deleted", End,
    // move file pointer, to ret DX:AX; the carry flag is not looked at
    Row(0x42),
    "Handle ", Dec(BX), ", ", Pair(CX, DX), " bytes -> ",
    If(Is(CX, 0)), If(Is(DX, 0)),
        If(Is(AL, 1)), "(get pos:) at byte ", Pair(RetDX, RetAX), Stop, End,
        If(Is(AL, 2)), "(get size:) ", Pair(RetDX, RetAX), " bytes", Stop, End,
    End, End,
    "to byte ", Pair(RetDX, RetAX), If(Above(AL, 2)), "???", End,
    // get or set attributes
    Row(0x43),
    If(Is(AL, 0)), "-> ", Attributes(RetCL), End,
    If(Is(AL, 1)), Attributes(CL), End,
    " ", Path(DS, DX), " -> ", If(Failed), " Error ", Dec(Ext), Else, Attributes(RetCX), End,
    // duplicate handle
    Row(0x45),
    "Handle ", Dec(BX), " -> ", If(Failed), "Error ", Dec(Ext), Else, "new handle ", Dec(RetAX), End,
    // force duplicate handle
    Row(0x46),
    "Redirect handle ", Dec(CX), " to handle ", Dec(BX), " -> ", If(Failed), "Error ", Dec(Ext), Else, "successful",
    End,
    // current directory, as DOS put it into the caller's buffer
    Row(0x47),
    "Drive ", Dec(DL), " -> ", If(Failed), "Error ", Dec(Ext), Else, Path(DS, SI, 64), End,
    // find first and next: 12h (no more files) has a text of its own
    Row(0x4E), Row(0x4F),
    If(Is(AH, 0x4E)), Attributes(CX), " ", Path(DS, DX), End,
    If(Failed), AskExtended,
      If(Is(RetAX, 0x12)),
        If(Is(AH, 0x4E)), " -> No matching files found", Else, " -> No more matching files found", End,
      Else, " -> Error ", Dec(Ext), End,
    Else, " -> ", Decode(FoundFileName), End,
    // rename file
    Row(0x56),
    Path(DS, DX), " as ", Path(ES, DI), " -> ", If(Failed), "Error ", Dec(Ext), Else, "successful", End,
    // get or set file date and time
    Row(0x57),
    If(Not(Above(AL, 1))), "Handle ", Dec(BX), End,
    If(Is(AL, 1)), ", ", FileTime(DX, CX), End,
    If(Failed), " -> Error ", Dec(Ext), Stop, End,
    If(Is(AL, 0)), " -> ", FileTime(RetDX, RetCX), Else, " -> successful", End,
    // create temporary file: the name DOS completed in the caller's buffer
    Row(0x5A),
    Attributes(CX), " ", Path(DS, DX), " -> ", If(Failed), "Error ", Dec(RetAX), Else, "Handle ", Dec(RetAX), ", ",
    Path(RetDS, RetDX), End,
    // create new file
    Row(0x5B),
    Attributes(CX), " ", Path(DS, DX), " -> ", If(Failed), "Error ", Dec(RetAX), Else, "Handle ", Dec(RetAX), End,
    // lock or unlock region
    Row(0x5C),
    "Handle ", Dec(BX), ", offset ", Pair(CX, DX), ", length ", Pair(SI, DI), If(Failed), " -> Error ", Dec(RetAX),
    End,
    // set handle count
    Row(0x67),
    "Desired handles: ", Dec(BX),
    // commit file
    Row(0x68),
    "Handle ", Dec(BX),
    // extended open or create: AL should be 0; DX shown by its low byte; the
    // carry flag is not looked at
    Row(0x6C),
    If(Not(Is(AL, 0))), "AL=$", Hex2(AL), "! ", End,
    "BX=$", Hex4(BX), ", CX=$", Hex4(CX), ", DX=$", Hex2(DL), "-> AX=$", Hex4(RetAX), ", CX=$", Hex4(RetCX),
};

}  // namespace

VUZ_TEXT_TABLE(HandleTexts, HandlePieces);
