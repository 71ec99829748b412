// Information texts of the character input and output functions 01h-0Ch.
#include "decode/information.h"

using namespace text_pieces;

namespace {

constexpr Piece ConsolePieces[] = {
    // keyboard input with echo, auxiliary input, direct input, input without echo
    Row(0x01), Row(0x03), Row(0x07), Row(0x08),
    "-> $", Hex2(RetAL), " ", Character(RetAL),
    // display character, auxiliary output, printer output
    Row(0x02), Row(0x04), Row(0x05),
    "$", Hex2(DL), " ", Character(DL),
    // direct console I/O: DL = FFh asks for input
    Row(0x06),
    If(Is(DL, 0xFF)), "Input $", Hex2(RetAL), Else, "Output $", Hex2(DL), End,
    // display string, buffered keyboard input: where, not what
    Row(0x09),
    "String at $", Hex4(DS), ":", Hex4(DX),
    Row(0x0A),
    "Buffer input to $", Hex4(DS), ":", Hex4(DX),
    // check keyboard status
    Row(0x0B),
    If(Is(RetAL, 0xFF)), "Character pending in buffer", Else, "No character in buffer", End,
    // flush the buffer, then run keyboard function AL
    Row(0x0C),
    "Keyboard function $", Hex2(AL),
};

}  // namespace

VUZ_TEXT_TABLE(ConsoleTexts, ConsolePieces);
