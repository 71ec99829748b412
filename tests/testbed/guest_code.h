// Machine code for the small guest interrupt handlers that tests place in
// guest memory: each method emits one real-mode instruction (or a fixed
// group of them), so that a handler reads as its assembly would.
#pragma once
#include <stdint.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace testbed {

class GuestCode {
 public:
  GuestCode& MovAx(uint16_t value) { return Byte(0xB8).Word(value); }
  GuestCode& MovBx(uint16_t value) { return Byte(0xBB).Word(value); }
  GuestCode& MovCx(uint16_t value) { return Byte(0xB9).Word(value); }
  GuestCode& MovDx(uint16_t value) { return Byte(0xBA).Word(value); }
  GuestCode& MovAl(uint8_t value) { return Bytes({0xB0, value}); }
  GuestCode& MovBxAx() { return Bytes({0x89, 0xC3}); }
  GuestCode& Int(uint8_t n) { return Bytes({0xCD, n}); }
  GuestCode& Iret() { return Byte(0xCF); }
  GuestCode& OutAl(uint8_t port) { return Bytes({0xE6, port}); }
  GuestCode& InAl(uint8_t port) { return Bytes({0xE4, port}); }
  // jmp far segment:offset
  GuestCode& JmpFar(uint16_t segment, uint16_t offset) { return Byte(0xEA).Word(offset).Word(segment); }
  // mov cs:[at], ax / bx / cx
  GuestCode& StoreAx(uint16_t at) { return Bytes({0x2E, 0xA3}).Word(at); }
  GuestCode& StoreBx(uint16_t at) { return Bytes({0x2E, 0x89, 0x1E}).Word(at); }
  GuestCode& StoreCx(uint16_t at) { return Bytes({0x2E, 0x89, 0x0E}).Word(at); }
  // push es; mov ax, segment; mov es, ax; mov byte es:[offset], value; pop es
  GuestCode& PokeByte(uint16_t segment, uint16_t offset, uint8_t value) {
    Byte(0x06).Byte(0xB8).Word(segment).Bytes({0x8E, 0xC0});
    return Bytes({0x26, 0xC6, 0x06}).Word(offset).Byte(value).Byte(0x07);
  }
  // inc word cs:[at]
  GuestCode& Count(uint16_t at) { return Bytes({0x2E, 0xFF, 0x06}).Word(at); }

  // Saves AX, BX, CX, DX, SI, DI, DS, ES and sets DS = CS.
  GuestCode& Enter() { return Bytes({0x50, 0x53, 0x51, 0x52, 0x56, 0x57, 0x1E, 0x06, 0x0E, 0x1F}); }
  // Restores them; the code that OnlyOnce skips ends here.
  GuestCode& Leave() {
    for (size_t at : skips_) code_[at] = static_cast<char>(code_.size() - (at + 1));
    skips_.clear();
    return Bytes({0x07, 0x1F, 0x5F, 0x5E, 0x5A, 0x59, 0x5B, 0x58});
  }
  // From the second run on, jumps to the next Leave: the byte at cs:flag
  // (zero at first) records the first run.
  GuestCode& OnlyOnce(uint16_t flag) {
    Bytes({0x2E, 0x80, 0x3E}).Word(flag).Byte(0x00);  // cmp byte cs:[flag], 0
    Bytes({0x75, 0x00});                               // jne Leave
    skips_.push_back(code_.size() - 1);
    return Bytes({0x2E, 0xC6, 0x06}).Word(flag).Byte(0x01);  // mov byte cs:[flag], 1
  }

  const std::string& Text() const { return code_; }

 private:
  GuestCode& Byte(uint8_t value) {
    code_ += static_cast<char>(value);
    return *this;
  }
  GuestCode& Word(uint16_t value) { return Byte(static_cast<uint8_t>(value)).Byte(static_cast<uint8_t>(value >> 8)); }
  GuestCode& Bytes(std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) Byte(b);
    return *this;
  }

  std::string code_;
  std::vector<size_t> skips_;
};

}  // namespace testbed
