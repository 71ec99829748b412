// DOS memory control blocks.
#include "testbed/dos_memory.h"

#include <algorithm>
#include <cstring>

namespace testbed {

// Keeps a program memory arena as a chain of blocks inside the emulated machine's own memory, so
// programs running there can read and alter it. A one-paragraph header precedes its block, and the
// next header lies at Segment + Size + 1; 'M' means more follow, 'Z' ends the chain. Allocation
// and resizing first merge free neighbours through Coalesce, then cut blocks with Split, while
// freeing just clears the owner. Upper memory is always laid out behind the conventional part, but
// searches reach it once LinkUpper turns the last low 'Z' into 'M'.
constexpr uint16_t ErrorMcb = 0x07;
constexpr uint16_t ErrorMemory = 0x08;
constexpr uint16_t ErrorBlock = 0x09;

constexpr uint16_t SystemOwner = 0x0008;  // DOS's own blocks

DosMemory::DosMemory(Machine& machine, uint16_t topSegment, uint16_t upperParagraphs)
    : machine_(machine), top_(topSegment), upperParagraphs_(upperParagraphs) {
  if (upperParagraphs == 0) {
    // The size leaves out the header's own paragraph, hence the extra 1 subtracted.
    Write(Mcb{FirstMcbSegment, 'Z', 0, static_cast<uint16_t>(topSegment - FirstMcbSegment - 1)});
    return;
  }
  // As DOS 5 lays it out: the last paragraph of conventional memory heads a
  // system block over the adapter area, which leads to the upper memory.
  const uint16_t system = static_cast<uint16_t>(topSegment - 1);
  Write(Mcb{FirstMcbSegment, 'Z', 0, static_cast<uint16_t>(system - FirstMcbSegment - 1)});
  // The nonzero owner keeps Coalesce from joining low and upper memory across this block once they
  // are linked.
  Write(Mcb{system, 'M', SystemOwner, static_cast<uint16_t>(UpperMemorySegment - system - 1)});
  SetOwner(static_cast<uint16_t>(system + 1), SystemOwner, "SC");
  Write(Mcb{UpperMemorySegment, 'Z', 0, upperParagraphs});
}

// Goes by position, not by signature, so it finds the block that ends at the system header (top_ -
// 1) whether that block currently says 'M' or 'Z'.
DosMemory::Mcb DosMemory::LastLowBlock() const {
  Mcb mcb = Read(FirstMcbSegment);
  while (Valid(mcb) && mcb.Segment + mcb.Size + 1 < top_ - 1) mcb = Next(mcb);
  return mcb;
}

bool DosMemory::LinkUpper(bool linked) {
  if (!HasUpperMemory()) return false;
  Mcb last = LastLowBlock();
  if (!Valid(last)) return false;
  last.Signature = linked ? 'M' : 'Z';
  Write(last);
  linked_ = linked;
  return true;
}

bool DosMemory::SetStrategy(uint16_t strategy) {
  const uint16_t where = strategy & 0xC0;
  // The low two bits choose the fit (0 first, 1 best, 2 last), the top two the region. 81h passes
  // as best fit with upper memory first; 03h and C0h are refused and leave the old strategy in
  // place.
  if ((strategy & ~0xC3) != 0 || (strategy & 0x03) > 2 || where == 0xC0) return false;
  strategy_ = static_cast<uint8_t>(strategy);
  return true;
}

uint16_t DosMemory::UpperBlockOwnedBy(uint16_t owner) const {
  if (!HasUpperMemory()) return 0;
  // Starts at the first upper header rather than the chain's start, so it works while upper memory
  // is unlinked.
  for (Mcb mcb = Read(UpperMemorySegment); Valid(mcb); mcb = Next(mcb)) {
    if (mcb.Owner == owner) return static_cast<uint16_t>(mcb.Segment + 1);
    if (mcb.Signature == 'Z') break;
  }
  return 0;
}

uint16_t DosMemory::LargestFreeUpperBlock() const {
  if (!HasUpperMemory()) return 0;
  uint16_t largest = 0;
  uint32_t run = 0;  // free neighbours, as the next allocation joins them
  for (Mcb mcb = Read(UpperMemorySegment); Valid(mcb); mcb = Next(mcb)) {
    // A header between two free blocks becomes usable when they join: 10h and 20h paragraphs count
    // as 31h.
    run = mcb.Owner != 0 ? 0 : (run == 0 ? mcb.Size : run + mcb.Size + 1);
    if (run > largest) largest = static_cast<uint16_t>(run);
    if (mcb.Signature == 'Z') break;
  }
  return largest;
}

DosMemory::Mcb DosMemory::Read(uint16_t segment) const {
  return Mcb{segment, static_cast<char>(machine_.ReadByte(segment, McbSignature)), machine_.ReadWord(segment, McbOwner),
             machine_.ReadWord(segment, McbSize)};
}

void DosMemory::Write(const Mcb& mcb) {
  machine_.WriteByte(mcb.Segment, McbSignature, static_cast<uint8_t>(mcb.Signature));
  machine_.WriteWord(mcb.Segment, McbOwner, mcb.Owner);
  machine_.WriteWord(mcb.Segment, McbSize, mcb.Size);
}

// Returns false as soon as a header is invalid, which callers report as a destroyed chain.
bool DosMemory::Coalesce() {
  Mcb mcb = Read(FirstMcbSegment);
  for (;;) {
    if (!Valid(mcb)) return false;
    if (mcb.Signature == 'Z') return true;
    Mcb next = Read(static_cast<uint16_t>(mcb.Segment + mcb.Size + 1));
    if (!Valid(next)) return false;
    if (mcb.Owner == 0 && next.Owner == 0) {
      mcb.Size = static_cast<uint16_t>(mcb.Size + next.Size + 1);
      mcb.Signature = next.Signature;
      Write(mcb);
      // Stays on the grown block, so three or more free blocks in a row end up as one.
      continue;
    }
    mcb = next;
  }
}

// Cuts mcb down to `paragraphs`; the rest becomes a free block after it.
void DosMemory::Split(Mcb& mcb, uint16_t paragraphs) {
  if (mcb.Size <= paragraphs) return;
  // The rest inherits the signature before mcb becomes 'M', so a cut last block passes its 'Z' on.
  // Cutting 100h to 40h leaves BFh, one paragraph going to the new header; a surplus of 1 leaves
  // an empty free block.
  Mcb rest{static_cast<uint16_t>(mcb.Segment + paragraphs + 1), mcb.Signature, 0,
           static_cast<uint16_t>(mcb.Size - paragraphs - 1)};
  Write(rest);
  mcb.Size = paragraphs;
  mcb.Signature = 'M';
  Write(mcb);
}

// The strategy's upper memory bits count only while upper memory is linked
// into the chain; unlinked, the search never leaves conventional memory.
DosMemory::Result DosMemory::Allocate(uint16_t paragraphs, uint16_t owner) {
  const uint8_t where = linked_ ? strategy_ & 0xC0 : 0;
  if (where == 0x00) return AllocateIn(paragraphs, owner, Region::Any);
  Result upper = AllocateIn(paragraphs, owner, Region::Upper);
  // Success and a broken chain both return here; just a lack of memory under the upper-first
  // setting (80h) goes on to low memory.
  if (upper.Error != ErrorMemory || where == 0x40) return upper;
  Result low = AllocateIn(paragraphs, owner, Region::Low);
  if (low.Error == ErrorMemory) low.Largest = std::max(low.Largest, upper.Largest);
  return low;
}

DosMemory::Result DosMemory::AllocateIn(uint16_t paragraphs, uint16_t owner, Region region) {
  if (!Coalesce()) return Result{ErrorMcb, 0, 0};
  const uint8_t fit = strategy_ & 0x03;
  Mcb chosen{};
  bool found = false;
  uint16_t largest = 0;
  // Needs no validity test, because Coalesce has just walked the same chain to its 'Z'.
  for (Mcb mcb = Read(FirstMcbSegment);; mcb = Read(static_cast<uint16_t>(mcb.Segment + mcb.Size + 1))) {
    const bool upper = mcb.Segment >= top_;
    if (mcb.Owner == 0 && (region == Region::Any || upper == (region == Region::Upper))) {
      if (mcb.Size > largest) largest = mcb.Size;
      bool fits = mcb.Size >= paragraphs;
      // First fit keeps the first match, best fit replaces it for a strictly smaller one, and last
      // fit takes each later match, ending with the highest.
      bool better = !found || (fit == 1 && mcb.Size < chosen.Size) || fit == 2;
      if (fits && better) {
        chosen = mcb;
        found = true;
      }
    }
    if (mcb.Signature == 'Z') break;
  }
  if (!found) return Result{ErrorMemory, 0, largest};
  if (fit == 2 && chosen.Size > paragraphs) {  // last fit: the top of the block
    // To take 40h from 100h, BFh stay free below, and the new header lands at Segment + C0h with
    // exactly 40h behind it.
    uint16_t below = static_cast<uint16_t>(chosen.Size - paragraphs - 1);
    Split(chosen, below);
    chosen = Read(static_cast<uint16_t>(chosen.Segment + below + 1));
  } else {
    Split(chosen, paragraphs);
  }
  chosen.Owner = owner;
  Write(chosen);
  return Result{0, static_cast<uint16_t>(chosen.Segment + 1), 0};
}

// Takes the segment after the header, as Allocate returned it. Neighbours stay separate until the
// next Coalesce.
uint16_t DosMemory::Free(uint16_t block) {
  Mcb mcb = Read(static_cast<uint16_t>(block - 1));
  if (!Valid(mcb)) return ErrorBlock;
  mcb.Owner = 0;
  Write(mcb);
  return 0;
}

// Grows or shrinks in place; the block never moves. On lack of memory the result carries the
// largest size possible here.
DosMemory::Result DosMemory::Resize(uint16_t block, uint16_t paragraphs) {
  Mcb mcb = Read(static_cast<uint16_t>(block - 1));
  if (!Valid(mcb)) return Result{ErrorBlock, 0, 0};
  if (!Coalesce()) return Result{ErrorMcb, 0, 0};
  mcb = Read(mcb.Segment);
  uint16_t available = mcb.Size;
  if (mcb.Signature == 'M') {
    // One look ahead is enough, since Coalesce has already joined the free blocks that follow.
    Mcb next = Read(static_cast<uint16_t>(mcb.Segment + mcb.Size + 1));
    if (next.Owner == 0) available = static_cast<uint16_t>(available + next.Size + 1);
  }
  if (paragraphs > available) return Result{ErrorMemory, 0, available};
  if (paragraphs > mcb.Size) {  // take in the free block that follows
    Mcb next = Read(static_cast<uint16_t>(mcb.Segment + mcb.Size + 1));
    // Absorbs the whole neighbour, and Split then returns the surplus: 10h growing to 18h over a
    // free 20h becomes 31h, then 18h with 18h free.
    mcb.Size = static_cast<uint16_t>(mcb.Size + next.Size + 1);
    mcb.Signature = next.Signature;
    Write(mcb);
  }
  Split(mcb, paragraphs);
  // After shrinking, the tail cut off may border another free block.
  Coalesce();
  return Result{0, block, 0};
}

void DosMemory::FreeOwnedBy(uint16_t owner) {
  for (Mcb mcb = Read(FirstMcbSegment); Valid(mcb); mcb = Read(static_cast<uint16_t>(mcb.Segment + mcb.Size + 1))) {
    if (mcb.Owner == owner) {
      mcb.Owner = 0;
      Write(mcb);
    }
    if (mcb.Signature == 'Z') break;
  }
}

// DOS 4 and later name a program's blocks after it (offset 8 of the MCB).
void DosMemory::SetOwner(uint16_t block, uint16_t owner, const char* name) {
  // A null name keeps the old one; shorter names are padded with zeros, and one of eight
  // characters has no terminator.
  uint16_t segment = static_cast<uint16_t>(block - 1);
  machine_.WriteWord(segment, McbOwner, owner);
  if (name == nullptr) return;
  char text[8] = {};
  for (size_t i = 0; i < sizeof text && name[i] != '\0'; ++i) text[i] = name[i];
  machine_.WriteBlock(segment, McbName, text, sizeof text);
}

}  // namespace testbed
