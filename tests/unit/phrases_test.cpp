// Packed text comes back as it was written: phrases and runs of literal
// characters in any order, cut cleanly where the text is full, also inside
// a phrase.
#include "decode/phrases.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace {

struct PackedText {
  const char* Text;
  uint8_t Bytes[40];
  uint8_t Count;
};

consteval PackedText Packed(const char* text) {
  PackedText packed{text, {}, 0};
  packed.Count = static_cast<uint8_t>(phrases::Pack(text, phrases::Length(text), packed.Bytes));
  return packed;
}

constexpr PackedText Texts[] = {
    Packed("Handle 5, 10 bytes -> Error 2"),  // phrases between literal runs
    Packed("NW FCB Release File"),            // a phrase first and last, phrases side by side
    Packed("Get/Set "),                       // one phrase alone
    Packed("xyz"),                            // no phrase at all
};

TEST(Phrases, PackedTextComesBackAsWrittenAndIsCutWhereTheTextIsFull) {
  for (const PackedText& packed : Texts) {
    const std::string text = packed.Text;
    for (unsigned room = 0; room <= text.size() + 1; ++room) {
      FixedText<60> out;
      AppendRepeated(out, '.', static_cast<uint8_t>(out.Capacity - room));
      AppendPhrased(out, packed.Bytes, packed.Count);
      EXPECT_EQ(ToString(out), std::string(out.Capacity - room, '.') + text.substr(0, room)) << text;
    }
  }
  // The phrases are used: the first three texts are packed shorter.
  for (unsigned i = 0; i != 3; ++i) EXPECT_LT(Texts[i].Count, std::string(Texts[i].Text).size()) << Texts[i].Text;
}

}  // namespace
