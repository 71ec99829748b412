// Phrases: pieces of text that the resident texts (the function names, the
// Information texts) have in common, stored once. The texts are written out
// in their tables and packed at compile time: a byte from 80h on stands for
// the phrase of that number (from 80h), a byte from 20h to 7Eh for itself.
#pragma once
#include <stdint.h>

#include "decode/counted_text.h"

constexpr uint8_t FirstLiteral = 0x20;
constexpr uint8_t FirstPhrase = 0x80;
constexpr unsigned MinPhraseLength = 2;

// The phrases, chosen by the bytes they save over all those texts (the
// packer puts in the ones that make a text shortest). A phrase has
// MinPhraseLength characters or more.
inline constexpr const char* PhraseList[] = {
    "te", "Re", "re", "le", "t ", "ri", " (", "d ", "ar", "or", " D", "at", "nd", "er", "ec", " F", "ro", " S", " C",
    "es", ", ", "al", "NW", "nt", "Se", "Fi", "tr", "rr", " E", "e ", "r ", "il", "NW ", "-> ", " Co", "ock", "ate",
    " St", "et ", " re", "ive", "Get", "Set", " Re", " -> ", "FCB ", "IOC ", "Get ", "vice", "Read", "Set ", "ntry",
    "lock", " Set", " byt", "cord", "ent ", " File", "found", " Flag", " read", "andle", "Get D", "rive ", "Error ",
    "Direct", " bytes", " Block", "erify ", "evice ", "Release", "Handle ", "Get/Set", " Phys R", "nknown ",
    "NW FCB ", "Create ", "System ", " Attrib", "NW Clear", "segment ", " Country", " Console ", "successful",
    "not found)", " paragraphs", "Verify Flag", " Alloc Strat", "et Code Page", " matching file",
};
constexpr unsigned PhraseCount = sizeof PhraseList / sizeof PhraseList[0];

// Appends the packed text from `packed` up to `end` or to the first byte
// below FirstLiteral, whichever comes first, its phrases written out; gives
// where it stopped.
const uint8_t* AppendPhrased(CountedText& out, const uint8_t* packed, const uint8_t* end);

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

// Whether `phrase` stands at the start of the `length` characters of `text`.
consteval bool StandsAt(const char* phrase, const char* text, unsigned length) {
  for (unsigned i = 0; phrase[i] != '\0'; ++i)
    if (i == length || text[i] != phrase[i]) return false;
  return true;
}

// Packs `length` characters of `text` into `out` (or only counts them when
// `out` is null) and gives the number of bytes: the fewest bytes the phrases
// allow, found from the end of the text backwards.
consteval unsigned Pack(const char* text, unsigned length, uint8_t* out) {
  Require(PhraseCount <= 0x100 - FirstPhrase && length <= 0xFF);
  unsigned fewest[0x100] = {};  // bytes for the characters from i on
  unsigned phrase[0x100] = {};  // the phrase number at i, PhraseCount for none
  for (unsigned i = length; i-- != 0;) {
    Require(text[i] >= FirstLiteral && text[i] < 0x7F);
    fewest[i] = 1 + fewest[i + 1];
    phrase[i] = PhraseCount;
    for (unsigned number = 0; number != PhraseCount; ++number) {
      if (!StandsAt(PhraseList[number], text + i, length - i)) continue;
      const unsigned bytes = 1 + fewest[i + Length(PhraseList[number])];
      if (bytes < fewest[i]) {
        fewest[i] = bytes;
        phrase[i] = number;
      }
    }
  }
  for (unsigned i = 0, at = 0; i != length; ++at) {
    const bool isPhrase = phrase[i] != PhraseCount;
    if (out != nullptr)
      out[at] = isPhrase ? static_cast<uint8_t>(FirstPhrase + phrase[i]) : static_cast<uint8_t>(text[i]);
    i += isPhrase ? Length(PhraseList[phrase[i]]) : 1;
  }
  return fewest[0];
}

}  // namespace phrases
