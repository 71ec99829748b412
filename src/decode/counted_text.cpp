// Appending to counted texts.
#include "decode/counted_text.h"

// Adds characters to a text in place, cutting the count to what the capacity allows before
// writing, so Length never passes Capacity. AppendText and AppendListItem find the end of a string
// and finish through AppendChars.
void AppendChars(CountedText& text, const char* chars, uint8_t count) {
  if (count > text.Room()) count = text.Room();
  __builtin_memcpy(text.Chars() + text.Length, chars, count);
  text.Length = static_cast<uint8_t>(text.Length + count);
}

void AppendRepeated(CountedText& text, char c, uint8_t count) {
  if (count > text.Room()) count = text.Room();
  __builtin_memset(text.Chars() + text.Length, c, count);
  text.Length = static_cast<uint8_t>(text.Length + count);
}

void AppendText(CountedText& text, const char* string) {
  uint8_t count = 0;
  while (string[count] != '\0' && count < 255) ++count;
  AppendChars(text, string, count);
}

void InsertFront(CountedText& text, const char* chars, uint8_t count) {
  if (count > text.Capacity) count = text.Capacity;
  uint8_t kept = text.Length;
  // With capacity 10, length 8 and 4 characters to insert, kept becomes 6 and the last two old
  // characters drop out.
  if (kept > text.Capacity - count) kept = static_cast<uint8_t>(text.Capacity - count);
  // The old characters must move before the new ones overwrite them.
  __builtin_memmove(text.Chars() + count, text.Chars(), kept);
  __builtin_memcpy(text.Chars(), chars, count);
  text.Length = static_cast<uint8_t>(kept + count);
}

void AppendListItem(CountedText& text, const char* items, uint8_t index) {
  for (; index != 0; --index)
    while (*items++ != '\0') {
    }
  AppendText(text, items);
}
