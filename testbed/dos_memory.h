// DOS memory: the chain of memory control blocks and functions 48h, 49h, 4Ah, 58h,
// with upper memory as DOS 5 and later link it into the chain.
#pragma once
#include <stdint.h>

#include "testbed/data_areas.h"
#include "testbed/machine.h"

namespace testbed {

// Where upper memory starts on a machine that has it.
constexpr uint16_t UpperMemorySegment = 0xD000;

class DosMemory {
 public:
  // The chain covers FirstMcbSegment up to the segment topSegment. With
  // upperParagraphs, a free upper memory block of that size follows at
  // UpperMemorySegment, reached through a system block over the adapter
  // area that starts at topSegment - 1, and linked into the chain only
  // while 5803h says so.
  DosMemory(Machine& machine, uint16_t topSegment, uint16_t upperParagraphs = 0);

  struct Result {
    uint16_t Error = 0;    // 0, or a DOS error code
    uint16_t Segment = 0;  // the block allocated
    uint16_t Largest = 0;  // with error 8: the largest block there is
  };
  Result Allocate(uint16_t paragraphs, uint16_t owner);
  uint16_t Free(uint16_t block);
  Result Resize(uint16_t block, uint16_t paragraphs);
  void FreeOwnedBy(uint16_t owner);
  void SetOwner(uint16_t block, uint16_t owner, const char* name);  // name nullptr: the name bytes stay
  uint16_t SizeOf(uint16_t block) const { return machine_.ReadWord(static_cast<uint16_t>(block - 1), McbSize); }
  uint8_t Strategy() const { return strategy_; }
  // 0, 1 or 2 (first, best, last fit), with 40h (upper memory only) or 80h
  // (upper first) where there is upper memory; false for any other value.
  bool SetStrategy(uint16_t strategy);
  bool HasUpperMemory() const { return upperParagraphs_ != 0; }
  bool UpperLinked() const { return linked_; }
  // False where there is no upper memory.
  bool LinkUpper(bool linked);
  // The upper memory block a program owns; 0 when it owns none.
  uint16_t UpperBlockOwnedBy(uint16_t owner) const;
  // The paragraphs of the largest free upper memory block, linked or not.
  uint16_t LargestFreeUpperBlock() const;

 private:
  struct Mcb {
    uint16_t Segment = 0;
    char Signature = 'Z';
    uint16_t Owner = 0;
    uint16_t Size = 0;
  };
  Mcb Read(uint16_t segment) const;
  void Write(const Mcb& mcb);
  bool Valid(const Mcb& mcb) const { return mcb.Signature == 'M' || mcb.Signature == 'Z'; }
  Mcb Next(const Mcb& mcb) const { return Read(static_cast<uint16_t>(mcb.Segment + mcb.Size + 1)); }
  // The block of conventional memory just below the system block.
  Mcb LastLowBlock() const;
  enum class Region { Any, Low, Upper };
  Result AllocateIn(uint16_t paragraphs, uint16_t owner, Region region);
  // Joins free neighbours; false when the chain is broken.
  bool Coalesce();
  void Split(Mcb& mcb, uint16_t paragraphs);

  Machine& machine_;
  uint16_t top_ = 0;
  uint16_t upperParagraphs_ = 0;
  bool linked_ = false;
  uint8_t strategy_ = 0;
};

}  // namespace testbed
