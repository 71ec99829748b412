// Register values in readable form.
#include "decode/value_decoders.h"

#include "decode/value_format.h"

// Shows bits 0 to 5 in order and ignores the higher ones, so the width stays at 8 characters: 21h
// gives "[R    A]".
void FormatAttributes(CountedText& out, uint16_t attributes) {
  static constexpr char Letters[] = "RHSVDA";
  AppendChar(out, '[');
  for (uint8_t bit = 0; bit != 6; ++bit) AppendChar(out, (attributes >> bit) & 1 ? Letters[bit] : ' ');
  AppendChar(out, ']');
}

void AllocStrategyName(CountedText& out, uint16_t strategy) {
  // Tested on the full word before the cast to a byte; otherwise 0101h would pass for 1, "Best
  // fit".
  if (strategy <= 2) {
    AppendListItem(out, "First fit\0Best fit\0Last fit", static_cast<uint8_t>(strategy));
    return;
  }
  AppendText(out, "Unknown method ");
  FormatDecimal(out, strategy);
}

void FormatDateRegs(CountedText& out, const RegisterFrame& regs, bool withDay) {
  static constexpr char DayNames[] = "SunMonTueWedThrFriSat";
  static constexpr char MonthNames[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
  // A day of the week above 6 is left out, as it would index past DayNames.
  if (withDay && regs.AL <= 6) {
    AppendChars(out, DayNames + 3 * regs.AL, 3);
    AppendChar(out, ' ');
  }
  // A month outside 1 to 12 has no name and appears as a number: DH=3, DL=5, CX=1991 give "Mar
  // 05/91", but DH=13 gives "13/05/91".
  if (regs.DH >= 1 && regs.DH <= 12) {
    AppendChars(out, MonthNames + 3 * (regs.DH - 1), 3);
    AppendChar(out, ' ');
  } else {
    FormatDecimal(out, regs.DH);
    AppendChar(out, '/');
  }
  Pad2(out, regs.DL);
  AppendChar(out, '/');
  Pad2(out, TwoDigitYear(regs.CX));
}

void FormatTimeRegs(CountedText& out, const RegisterFrame& regs) {
  const uint16_t fields[] = {regs.CH, regs.CL, regs.DH, regs.DL};
  // Pad2Fields stops at the end of the separators, so they must number one fewer than the fields.
  Pad2Fields(out, fields, "::.");
}

void CountryName(CountedText& out, uint16_t code) {
  // Codes and Names run in parallel: a new country needs its entry at the same position in both.
  static constexpr uint16_t Codes[] = {1, 2, 3, 31, 32, 33, 34, 39, 41, 44, 45, 46, 47, 49, 61, 351, 358, 785, 972};
  static constexpr char Names[] =
      "United States\0Canada\0Latin America\0Netherlands\0Belgium\0France\0Spain\0Italy\0"
      "Switzerland\0Great Britain\0Denmark\0Sweden\0Norway\0West Germany\0Australia\0"
      "Portugal\0Finland\0Middle East\0Israel";
  for (uint8_t i = 0; i != sizeof Codes / sizeof Codes[0]; ++i) {
    if (Codes[i] == code) {
      AppendListItem(out, Names, i);
      return;
    }
  }
  AppendText(out, "Unknown country ($");
  Hex4(out, code);
  AppendChar(out, ')');
}

// Packed date: year - 1980 in bits 9-15, month 5-8, day 0-4; packed time:
// hours in bits 11-15, minutes 5-10, seconds / 2 in 0-4.
void FormatFileDateTime(CountedText& out, uint16_t date, uint16_t time) {
  // Date 1665h and time 70A4h give "03/05/91 14:05:08"; seconds are stored halved, so they come
  // out even.
  const uint16_t fields[] = {
      static_cast<uint16_t>((date >> 5) & 0x0F), static_cast<uint16_t>(date & 0x1F),
      TwoDigitYear(1980 + (date >> 9)),          static_cast<uint16_t>(time >> 11),
      static_cast<uint16_t>((time >> 5) & 0x3F), static_cast<uint16_t>((time & 0x1F) * 2)};
  Pad2Fields(out, fields, "// ::");
}

void CharacterName(CountedText& out, uint8_t character) {
  AppendChar(out, '(');
  // The named characters must be tested before the Ctrl- range, which would show 09h as "Ctrl-I".
  if (character == 0x09) {
    AppendText(out, "Tab");
  } else if (character == 0x0A) {
    AppendText(out, "Linefeed");
  } else if (character == 0x0D) {
    AppendText(out, "Carriage Return");
  } else if (character == ' ') {
    AppendText(out, "Space");
  } else if (character <= 0x1A) {
    AppendText(out, "Ctrl-");
    // Adding 40h turns 03h into "C" and 00h into "@".
    AppendChar(out, static_cast<char>(character + 0x40));
  } else {
    AppendChar(out, static_cast<char>(character));  // escape and 1Ch-1Fh as they are
  }
  AppendChar(out, ')');
}

void LogicalDriveName(CountedText& out, uint8_t drive) {
  if (drive == 0) {
    AppendText(out, "(Default logical drive)");
    return;
  }
  AppendText(out, "Logical drive ");
  // Drives count from 1 here, so 3 gives "C".
  AppendChar(out, static_cast<char>(drive + 0x40));
  AppendChar(out, ':');
}
