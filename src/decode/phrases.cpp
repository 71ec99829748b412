// The phrases in the program: their characters one after the other, and
// where each starts less twice its number (a phrase has 2 characters or more,
// so this fits a byte for more than 255 bytes of phrases); a phrase ends where
// the next starts.
#include "decode/phrases.h"

namespace {

consteval unsigned CountPhraseBytes() {
  unsigned bytes = 0;
  for (const char* phrase : PhraseList) {
    phrases::Require(phrases::Length(phrase) >= MinPhraseLength);
    bytes += phrases::Length(phrase);
  }
  return bytes;
}

constexpr unsigned PhraseBytes = CountPhraseBytes();

struct PackedPhrases {
  char Text[PhraseBytes];
  uint8_t Start[PhraseCount + 1];  // less MinPhraseLength times the number
};

consteval PackedPhrases PackPhrases() {
  PackedPhrases packed{};
  unsigned at = 0;
  for (unsigned number = 0; number <= PhraseCount; ++number) {
    phrases::Require(at - MinPhraseLength * number <= 0xFF);
    packed.Start[number] = static_cast<uint8_t>(at - MinPhraseLength * number);
    if (number == PhraseCount) break;
    for (const char* c = PhraseList[number]; *c != '\0'; ++c) packed.Text[at++] = *c;
  }
  return packed;
}

constexpr PackedPhrases Phrases = PackPhrases();

}  // namespace

// Each piece (a phrase, a run of literal characters) is copied straight into
// the text: a name or an Information text has several, and this is the path
// of every logged call.
const uint8_t* AppendPhrased(CountedText& out, const uint8_t* packed, const uint8_t* end) {
  char* to = out.Chars() + out.Length;
  char* const full = out.Chars() + out.Capacity;
  while (packed != end) {
    const char* from = reinterpret_cast<const char*>(packed);
    unsigned size;
    // Taken as signed, a phrase byte is below FirstLiteral, as an operation is.
    if (static_cast<int8_t>(*packed) >= static_cast<int8_t>(FirstLiteral)) {
      while (++packed != end && static_cast<int8_t>(*packed) >= static_cast<int8_t>(FirstLiteral)) {
      }
      size = static_cast<unsigned>(reinterpret_cast<const char*>(packed) - from);
    } else if (*packed >= FirstPhrase) {
      const unsigned number = static_cast<unsigned>(*packed++ - FirstPhrase);
      const uint8_t* start = Phrases.Start + number;
      from = Phrases.Text + start[0] + MinPhraseLength * number;
      size = static_cast<unsigned>(start[1] - start[0] + MinPhraseLength);
    } else {
      break;
    }
    if (size > static_cast<unsigned>(full - to)) size = static_cast<unsigned>(full - to);
    __builtin_memcpy(to, from, size);
    to += size;
  }
  out.Length = static_cast<uint8_t>(to - out.Chars());
  return packed;
}
