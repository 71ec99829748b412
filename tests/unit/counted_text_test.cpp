// Counted texts keep what fits and never write past their capacity.
#include "decode/counted_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>

#include "test_support.h"

namespace {

// A four-character text with guard bytes right behind its characters.
struct GuardedText {
  FixedText<4> Text;
  char Canary[4] = {'\xDE', '\xAD', '\xBE', '\xEF'};

  bool CanaryIntact() const { return std::memcmp(Canary, "\xDE\xAD\xBE\xEF", 4) == 0; }
};

// Ten bytes leave no room for padding, so a fifth character would land in the first guard byte and
// not in a gap that no check looks at.
static_assert(sizeof(GuardedText) == 2 + 4 + 4, "the guard lies right behind the characters");
static_assert(!std::is_copy_assignable_v<FixedText<4>>, "texts are copied only by appending");

struct TextCase {
  const char* Name;
  // Takes the base type, so a builder doesn't know the capacity; the lambdas capture nothing and
  // so convert to this plain pointer.
  void (*Build)(CountedText& text);
  const char* Expected;
};

const TextCase TextCases[] = {
    {"string cut at the capacity", [](CountedText& t) { AppendText(t, "abcdef"); }, "abcd"},
    {"characters after a full text are dropped",
     [](CountedText& t) {
       for (const char* c = "vwxyz"; *c != '\0'; ++c) AppendChar(t, *c);
     },
     "vwxy"},
    {"repeated characters cut", [](CountedText& t) { AppendRepeated(t, '-', 9); }, "----"},
    {"appending to a full text", [](CountedText& t) {
       // Fills all four places first, so both later appends start with no room left.
       AppendText(t, "abcd");
       AppendText(t, "e");
       AppendChars(t, "f", 1);
     },
     "abcd"},
    {"front insert cuts the end",
     [](CountedText& t) {
       // The inserted characters take precedence: "xyabcd" is cut to its first four.
       AppendText(t, "abcd");
       InsertFront(t, "xy", 2);
     },
     "xyab"},
    {"front insert longer than the capacity",
     [](CountedText& t) {
       // Here the insert alone overfills the text, so nothing of "ab" survives.
       AppendText(t, "ab");
       InsertFront(t, "123456", 6);
     },
     "1234"},
    {"front insert into an empty text", [](CountedText& t) { InsertFront(t, "q", 1); }, "q"},
    {"list item", [](CountedText& t) { AppendListItem(t, "one\0two\0six", 2); }, "six"},
};

TEST(CountedText, KeepsWhatFitsAndWritesNothingBehindIt) {
  for (const TextCase& c : TextCases) {
    // A fresh text and guard for each case, so one overrun can't fail the cases after it.
    GuardedText guarded;
    c.Build(guarded.Text);
    EXPECT_EQ(ToString(guarded.Text), c.Expected) << c.Name;
    EXPECT_TRUE(guarded.CanaryIntact()) << c.Name;
  }
}

TEST(CountedText, CountedCharactersMayHoldNul) {
  FixedText<8> text;
  AppendChars(text, "a\0b", 3);
  // The explicit length is needed here too; without it the expected string would end at "a".
  EXPECT_EQ(ToString(text), std::string("a\0b", 3));
}

}  // namespace
