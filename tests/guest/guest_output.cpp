// Standard output for guest programs.
#include "guest_output.h"

#include "platform/int_call.h"
#include "shared/console.h"

// Sends all output through WriteString; WriteHex and Report build on Write, so a reported line
// goes out in several pieces.
void Write(const char* text) { WriteString(text); }

void WriteHex(uint16_t value) {
  // The fifth byte stays zero and ends the string.
  char text[5] = {};
  for (int i = 0; i < 4; ++i) {
    // Highest digit first: 0x1A2F shifted by 12, 8, 4 and 0 gives 1, A, 2, F; leading zeros stay.
    uint8_t digit = static_cast<uint8_t>((value >> (12 - 4 * i)) & 0xF);
    text[i] = static_cast<char>(digit < 10 ? '0' + digit : 'A' + digit - 10);
  }
  Write(text);
}

void Report(const char* name, const RegisterFrame& regs) {
  Write(name);
  Write(CallFailed(regs) ? " cf=1 ax=" : " cf=0 ax=");
  WriteHex(regs.AX);
  Write("\r\n");
}
