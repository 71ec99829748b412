// The block copies GCC emits for structure assignment, even when freestanding.
#include <stddef.h>

extern "C" {

void* memcpy(void* dest, const void* src, size_t n) {
  void* result = dest;
  asm volatile("rep movsb" : "+D"(dest), "+S"(src), "+c"(n)::"memory");
  return result;
}

void* memset(void* dest, int value, size_t n) {
  void* result = dest;
  asm volatile("rep stosb" : "+D"(dest), "+c"(n) : "a"(value) : "memory");
  return result;
}

void* memmove(void* dest, const void* src, size_t n) {
  if (dest <= src) return memcpy(dest, src, n);
  char* d = static_cast<char*>(dest) + n - 1;
  const char* s = static_cast<const char*>(src) + n - 1;
  asm volatile("std\n\trep movsb\n\tcld" : "+D"(d), "+S"(s), "+c"(n)::"memory");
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
