// Packed text comes back as it was written: phrases and runs of literal
// characters in any order, cut cleanly where the text is full, also inside
// a phrase, and ended by the first byte below FirstLiteral.
#include "decode/phrases.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace {

struct PackedText {
  const char* Text;
  uint8_t Bytes[42];
  uint8_t Count;
};

// The packed text, then an operation byte and a character that are not
// part of it.
consteval PackedText Packed(const char* text) {
  PackedText packed{text, {}, 0};
  packed.Count = static_cast<uint8_t>(phrases::Pack(text, phrases::Length(text), packed.Bytes));
  packed.Bytes[packed.Count] = FirstLiteral - 1;
  packed.Bytes[packed.Count + 1] = 'Z';
  return packed;
}

constexpr PackedText Texts[] = {
    Packed("Handle 5, 10 bytes -> Error 2"),  // phrases between literal runs
    Packed("NW FCB Release File"),            // a phrase first and last, phrases side by side
    Packed("Get/Set "),                       // one phrase alone
    Packed("xyz"),                            // no phrase at all
};

TEST(Phrases, PackedTextComesBackAsWrittenUpToItsEndAndIsCutWhereTheTextIsFull) {
  for (const PackedText& packed : Texts) {
    const std::string text = packed.Text;
    for (unsigned room = 0; room <= text.size() + 1; ++room) {
      FixedText<60> out;
      AppendRepeated(out, '.', static_cast<uint8_t>(out.Capacity - room));
      const uint8_t* stop = AppendPhrased(out, packed.Bytes, packed.Bytes + packed.Count + 2);
      EXPECT_EQ(ToString(out), std::string(out.Capacity - room, '.') + text.substr(0, room)) << text;
      EXPECT_EQ(stop, packed.Bytes + packed.Count) << text;
    }
  }
  // The phrases are used: the first three texts are packed shorter.
  for (unsigned i = 0; i != 3; ++i) EXPECT_LT(Texts[i].Count, std::string(Texts[i].Text).size()) << Texts[i].Text;
}

}  // namespace
