// DOS memory: the chain of memory control blocks and functions 48h, 49h, 4Ah, 58h.
#pragma once
#include <stdint.h>

#include "testbed/data_areas.h"
#include "testbed/machine.h"

namespace testbed {

class DosMemory {
 public:
  // The chain covers FirstMcbSegment up to the segment topSegment.
  DosMemory(Machine& machine, uint16_t topSegment);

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
  void SetStrategy(uint8_t strategy) { strategy_ = strategy; }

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
  // Joins free neighbours; false when the chain is broken.
  bool Coalesce();
  void Split(Mcb& mcb, uint16_t paragraphs);

  Machine& machine_;
  uint8_t strategy_ = 0;
};

}  // namespace testbed
