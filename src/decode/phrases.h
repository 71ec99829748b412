// Phrases: pieces of text that the resident texts (the function names, the
// Information texts) have in common, stored once. The texts are written out
// in their tables and packed at compile time: a byte from 80h on stands for
// the phrase of that number (from 80h), a byte from 20h to 7Eh for itself.
#pragma once
#include <stdint.h>

#include "decode/counted_text.h"

constexpr uint8_t FirstPhrase = 0x80;

// The phrases, chosen by the bytes they save over all those texts: the packer
// puts the longest that matches in place of its characters. A phrase is 2 to
// 255 characters; all together take at most 255 bytes.
inline constexpr const char* PhraseList[] = {
    "te", "Re", "re", "le", "t ", "ri", " (", "d ", "ar", "or", " D", "at", "nd", "er", "ec", "ro", "tr", " S", " C",
    "es", ", ", "al", "NW", " F", "et ", "NW ", "-> ", "Set", "ntr", " Co", "ock", "ate", " re", "nt ", " -> ", "FCB ",
    "IOC ", "Get ", "vice", "Read", "File", "Set ", "rive", "ntry", "lock", " Set", " Rec", "cord", " File", "found",
    " Flag", " read", "andle", "Error ", "Drive ", " bytes", " Record", "egment ", "Release", "Handle ", "Create ",
    "Get/Set ", "successful", "Verify Flag", " matching file",
};
constexpr unsigned PhraseCount = sizeof PhraseList / sizeof PhraseList[0];

// Appends `count` bytes of packed text, its phrases written out.
void AppendPhrased(CountedText& out, const uint8_t* packed, uint8_t count);

namespace phrases {

// Reached only when a text or the phrase list breaks a rule of the packed
// form.
void TextCannotBePacked();  // not constexpr: stops the compilation

constexpr void Require(bool condition) {
  if (!condition) TextCannotBePacked();
}

consteval unsigned Length(const char* text) {
  unsigned length = 0;
  while (text[length] != '\0') ++length;
  return length;
}

// The number of the longest phrase at the start of the `length` characters
// of `text`, with its length; length 0 when none matches.
struct Match {
  uint8_t Number;
  uint8_t Length;
};

consteval Match LongestPhrase(const char* text, unsigned length) {
  Match best{};
  for (unsigned number = 0; number != PhraseCount; ++number) {
    const char* phrase = PhraseList[number];
    const unsigned size = Length(phrase);
    unsigned same = 0;
    while (same != size && same != length && text[same] == phrase[same]) ++same;
    if (same == size && size > best.Length) best = Match{static_cast<uint8_t>(number), static_cast<uint8_t>(size)};
  }
  return best;
}

// Packs `length` characters of `text` into `out` (or only counts them when
// `out` is null) and gives the number of bytes.
consteval unsigned Pack(const char* text, unsigned length, uint8_t* out) {
  Require(PhraseCount <= 0x100 - FirstPhrase);
  unsigned at = 0;
  for (unsigned i = 0; i != length; ++at) {
    Require(text[i] >= 0x20 && text[i] <= 0x7E);
    const Match match = LongestPhrase(text + i, length - i);
    if (out != nullptr) out[at] = match.Length != 0 ? static_cast<uint8_t>(FirstPhrase + match.Number)
                                                    : static_cast<uint8_t>(text[i]);
    i += match.Length != 0 ? match.Length : 1;
  }
  return at;
}

}  // namespace phrases
