// The block copies GCC emits for structure assignment, even when freestanding.
// They move four bytes a step where they can: the 386 does so in real mode.
#include <stddef.h>

extern "C" {

void* memcpy(void* dest, const void* src, size_t n) {
  void* result = dest;
  size_t dwords = n >> 2;
  size_t bytes = n & 3;
  asm volatile("rep movsl" : "+D"(dest), "+S"(src), "+c"(dwords)::"memory");
  asm volatile("rep movsb" : "+D"(dest), "+S"(src), "+c"(bytes)::"memory");
  return result;
}

void* memset(void* dest, int value, size_t n) {
  void* result = dest;
  const unsigned fill = static_cast<unsigned char>(value) * 0x01010101u;
  size_t dwords = n >> 2;
  size_t bytes = n & 3;
  asm volatile("rep stosl" : "+D"(dest), "+c"(dwords) : "a"(fill) : "memory");
  asm volatile("rep stosb" : "+D"(dest), "+c"(bytes) : "a"(fill) : "memory");
  return result;
}

// From the end down when the areas overlap that way: the odd bytes first,
// then the dwords below them.
void* memmove(void* dest, const void* src, size_t n) {
  if (dest <= src) return memcpy(dest, src, n);
  char* d = static_cast<char*>(dest) + n - 1;
  const char* s = static_cast<const char*>(src) + n - 1;
  size_t bytes = n & 3;
  size_t dwords = n >> 2;
  asm volatile("std\n\trep movsb" : "+D"(d), "+S"(s), "+c"(bytes)::"memory");
  d -= 3;
  s -= 3;
  asm volatile("rep movsl\n\tcld" : "+D"(d), "+S"(s), "+c"(dwords)::"memory");
  return dest;
}

int memcmp(const void* a, const void* b, size_t n) {
  if (n == 0) return 0;
  const unsigned char* x = static_cast<const unsigned char*>(a);
  const unsigned char* y = static_cast<const unsigned char*>(b);
  asm volatile("repe cmpsb" : "+S"(x), "+D"(y), "+c"(n)::"memory", "cc");
  return x[-1] - y[-1];  // the last pair compared: the first that differs, or equal
}
}
