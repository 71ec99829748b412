// The phrases in the program: their characters one after the other, and
// where each starts; a phrase ends where the next starts.
#include "decode/phrases.h"

namespace {

consteval unsigned CountPhraseBytes() {
  unsigned bytes = 0;
  for (const char* phrase : PhraseList) {
    phrases::Require(phrases::Length(phrase) >= 2);
    bytes += phrases::Length(phrase);
  }
  phrases::Require(bytes <= 0xFF);
  return bytes;
}

constexpr unsigned PhraseBytes = CountPhraseBytes();

struct PackedPhrases {
  char Text[PhraseBytes];
  uint8_t Start[PhraseCount + 1];
};

consteval PackedPhrases PackPhrases() {
  PackedPhrases packed{};
  unsigned at = 0;
  for (unsigned number = 0; number != PhraseCount; ++number) {
    packed.Start[number] = static_cast<uint8_t>(at);
    for (const char* c = PhraseList[number]; *c != '\0'; ++c) packed.Text[at++] = *c;
  }
  packed.Start[PhraseCount] = static_cast<uint8_t>(at);
  return packed;
}

constexpr PackedPhrases Phrases = PackPhrases();

}  // namespace

void AppendPhrased(CountedText& out, const uint8_t* packed, uint8_t count) {
  const uint8_t* const end = packed + count;
  while (packed != end) {
    const uint8_t* run = packed;
    if (*packed >= FirstPhrase) {
      const uint8_t* start = Phrases.Start + (*packed++ - FirstPhrase);
      AppendChars(out, Phrases.Text + start[0], static_cast<uint8_t>(start[1] - start[0]));
    } else {
      while (packed != end && *packed < FirstPhrase) ++packed;
      AppendChars(out, reinterpret_cast<const char*>(run), static_cast<uint8_t>(packed - run));
    }
  }
}
