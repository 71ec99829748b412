// Register values in readable form: attributes, dates and times, countries,
// allocation strategies, characters and drives. Each appends its text.
#pragma once
#include <stdint.h>

#include "platform/register_frame.h"
#include "decode/counted_text.h"

// "[RHSVDA]", a blank for each clear bit 0 to 5.
void FormatAttributes(CountedText& out, uint16_t attributes);

// "First fit", "Best fit", "Last fit" or "Unknown method " dec(strategy).
void AllocStrategyName(CountedText& out, uint16_t strategy);

// [day ]month dd/yy from AL (day of the week), DH, DL and CX.
void FormatDateRegs(CountedText& out, const RegisterFrame& regs, bool withDay);

// hh:mm:ss.hh from CH, CL, DH and DL.
void FormatTimeRegs(CountedText& out, const RegisterFrame& regs);

// The name of a country code of function 38h, or "Unknown country ($hhhh)".
void CountryName(CountedText& out, uint16_t code);

// mm/dd/yy hh:mm:ss from DOS's packed file date and time.
void FormatFileDateTime(CountedText& out, uint16_t date, uint16_t time);

// The character between parentheses, control characters by name.
void CharacterName(CountedText& out, uint8_t character);

// "(Default logical drive)" for 0, else "Logical drive " letter ":".
void LogicalDriveName(CountedText& out, uint8_t drive);
