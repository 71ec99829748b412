// Counted texts: a length byte, a fixed capacity and the characters, built by
// appending in place; whatever does not fit is cut off.
#pragma once
#include <stdint.h>

// The head every text starts with. Routines take a CountedText& and so work on
// a text of any capacity; the characters follow the head in memory (FixedText).
// Texts are not copied by assignment: a copy is always an explicit append.
struct CountedText {
  uint8_t Length;
  uint8_t Capacity;

  CountedText(const CountedText&) = delete;
  CountedText& operator=(const CountedText&) = delete;

  // Laundered: the characters lie beyond this head, in the object that holds
  // it, and the compiler must not take the head for all of that object.
  char* Chars() { return reinterpret_cast<char*>(__builtin_launder(this)) + sizeof(CountedText); }
  const char* Chars() const { return reinterpret_cast<const char*>(__builtin_launder(this)) + sizeof(CountedText); }
  uint8_t Room() const { return static_cast<uint8_t>(Capacity - Length); }

 protected:
  explicit constexpr CountedText(uint8_t capacity) : Length(0), Capacity(capacity) {}
};

// A text that holds up to N characters. Only the characters Length counts are
// ever read, so a text made at run time is not cleared (a cleared one would be
// copied from N zero bytes); one made at compile time must be, to be constant.
template <uint8_t N>
struct FixedText : CountedText {
  char Storage[N];

  constexpr FixedText() : CountedText(N) {
    if (__builtin_is_constant_evaluated())
      for (char& c : Storage) c = '\0';
  }
};

static_assert(sizeof(FixedText<1>) == 1 + sizeof(CountedText), "characters follow the head");
static_assert(sizeof(FixedText<255>) == 255 + sizeof(CountedText), "characters follow the head");

inline void ClearText(CountedText& text) { text.Length = 0; }

inline void AppendChar(CountedText& text, char c) {
  if (text.Length < text.Capacity) text.Chars()[text.Length++] = c;
}
void AppendChars(CountedText& text, const char* chars, uint8_t count);
void AppendRepeated(CountedText& text, char c, uint8_t count);

// A NUL-terminated string, or the characters of another text.
void AppendText(CountedText& text, const char* string);
inline void AppendText(CountedText& text, const CountedText& other) {
  AppendChars(text, other.Chars(), other.Length);
}

// Puts `count` characters in front of the text; its end is cut if need be.
void InsertFront(CountedText& text, const char* chars, uint8_t count);

// The string number `index` (from 0) of a list of NUL-separated strings.
void AppendListItem(CountedText& text, const char* items, uint8_t index);
