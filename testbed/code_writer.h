// Emits the few real-mode instructions the ROM and DOS stubs are made of.
#pragma once
#include <stdint.h>

#include <initializer_list>

namespace testbed {

// Writes machine code at a segment:offset, keeping the current offset so that
// stubs can be laid out one after another and refer to each other.
class CodeWriter {
 public:
  CodeWriter(uint8_t* memory, uint16_t segment, uint16_t offset)
      : memory_(memory), segment_(segment), offset_(offset) {}

  uint16_t Segment() const { return segment_; }
  uint16_t Here() const { return offset_; }

  void Byte(uint8_t value) { memory_[(static_cast<uint32_t>(segment_) << 4) + offset_++] = value; }
  void Word(uint16_t value) {
    Byte(static_cast<uint8_t>(value));
    Byte(static_cast<uint8_t>(value >> 8));
  }
  void Bytes(std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) Byte(b);
  }

  // A trap point: a NOP whose execution the machine turns into a service call.
  uint16_t TrapPoint() {
    uint16_t at = offset_;
    Byte(0x90);
    return at;
  }
  void Iret() { Byte(0xCF); }
  void Retf() { Byte(0xCB); }
  void Int(uint8_t n) { Bytes({0xCD, n}); }
  void Sti() { Byte(0xFB); }
  void Cli() { Byte(0xFA); }
  void Hlt() { Byte(0xF4); }
  void PushAx() { Byte(0x50); }
  void PopAx() { Byte(0x58); }
  void PushCx() { Byte(0x51); }
  void PopCx() { Byte(0x59); }
  void Stc() { Byte(0xF9); }
  void MovAl(uint8_t value) { Bytes({0xB0, value}); }
  void MovAh(uint8_t value) { Bytes({0xB4, value}); }
  void MovCx(uint16_t value) {
    Byte(0xB9);
    Word(value);
  }
  void InAl(uint8_t port) { Bytes({0xE4, port}); }
  void OutAl(uint8_t port) { Bytes({0xE6, port}); }
  // jmp near to an offset in the same segment
  void Jmp(uint16_t target) {
    Byte(0xE9);
    Word(static_cast<uint16_t>(target - (offset_ + 2)));
  }
  // Short conditional jump to a later point; returns where to patch it.
  uint16_t JumpForward(uint8_t opcode) {
    Bytes({opcode, 0x00});
    return static_cast<uint16_t>(offset_ - 1);
  }
  void Land(uint16_t patchAt) {
    memory_[(static_cast<uint32_t>(segment_) << 4) + patchAt] = static_cast<uint8_t>(offset_ - (patchAt + 1));
  }
  void Loop(uint16_t target) { Bytes({0xE2, static_cast<uint8_t>(target - (offset_ + 2))}); }

  // Time a service spends with interrupts enabled: `loops` turns of a LOOP,
  // CX kept; interrupts are disabled again at the end.
  void DelayWithInterrupts(uint16_t loops);

 private:
  uint8_t* memory_;
  uint16_t segment_;
  uint16_t offset_;
};

constexpr uint8_t OpJcxz = 0xE3;
constexpr uint8_t OpJnc = 0x73;

inline void CodeWriter::DelayWithInterrupts(uint16_t loops) {
  Sti();
  PushCx();
  MovCx(loops);
  uint16_t skip = JumpForward(OpJcxz);
  uint16_t loop = Here();
  Loop(loop);
  Land(skip);
  PopCx();
  Cli();
}

}  // namespace testbed
