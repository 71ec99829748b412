// Moving the resident part into an upper memory block.
#include "installer/upper_memory.h"

#include "platform/cpu.h"
#include "platform/int_call.h"
#include "resident/manager_state.h"
#include "resident/module_chain.h"
#include "resident/upper_block.h"
#include "resident/vector_slots.h"

namespace {

constexpr uint16_t UpperOnlyBestFit = 0x41;  // 5801h: best fit, upper memory only

// 58h with AL and BX; `ok` goes false when it fails. A get (AL even) is
// sent with the carry clear: some DOSes leave it as sent when they succeed.
uint16_t Call58(uint8_t al, uint16_t bx, bool& ok) {
  RegisterFrame regs = ServiceFrame(static_cast<uint16_t>(0x5800 | al));
  regs.BX = bx;
  if ((al & 1) == 0) regs.Flags = 0;
  DosCall(regs);
  ok = ok && !CallFailed(regs);
  return regs.AX;
}

FarPtr Moved(FarPtr p, uint16_t from, uint16_t to) {
  if (p.Segment == from) p.Segment = to;
  return p;
}

// Every far address of ours kept in our data, in the vector table and in the
// newer module's record, from segment `from` to `to`.
void Relocate(uint16_t from, uint16_t to) {
  for (uint8_t slot = 1; slot <= VectorSlotCount; ++slot) {
    VectorSlot& s = VectorSlots[slot];
    if (!s.InUse) continue;
    const FarPtr vector = MakeFarPtr(0, static_cast<uint16_t>(s.IntNo * 4));
    if (SameFarPtr(PeekFarPtr(vector), s.NewHandler)) PokeFarPtr(vector, Moved(s.NewHandler, from, to));
    s.NewHandler = Moved(s.NewHandler, from, to);
    s.OldVector = Moved(s.OldVector, from, to);  // an earlier slot of the same interrupt
  }
  OwnModule.Name = Moved(OwnModule.Name, from, to);
  OwnModule.Entry = Moved(OwnModule.Entry, from, to);
  if (ModuleRegistered && !IsNil(OwnModule.Next))
    PokeFarPtr(FarAdvance(OwnModule.Next, ModulePrevOffset), MakeFarPtr(to, NearOffset(&OwnModule)));
}

// DOS's own upper memory, linked into its chain for the allocation.
uint16_t DosUpperBlock(uint16_t paragraphs) {
  bool ok = true;
  const uint16_t strategy = Call58(0x00, 0, ok);
  const uint16_t linked = Call58(0x02, 0, ok) & 0xFF;
  if (ok) Call58(0x03, 1, ok);  // fails where DOS has no upper memory to link
  if (!ok) return 0;
  Call58(0x01, UpperOnlyBestFit, ok);
  RegisterFrame regs = ServiceFrame(0x4800);
  regs.BX = paragraphs;
  if (ok) DosCall(regs);
  bool ignored = true;
  Call58(0x01, strategy, ignored);
  Call58(0x03, linked, ignored);
  return ok && !CallFailed(regs) ? regs.AX : 0;
}

extern "C" uint16_t RequestXmsBlock(uint16_t paragraphs);

// XMS function 10h, DX = paragraphs: AX = 1 and BX = the block's segment
// when granted. The driver is reached with a far call and returns with RETF.
asm(".pushsection .text.RequestXmsBlock, \"ax\"\n"
    "RequestXmsBlock:\n"
    "        pushl   %ebx\n"
    "        movw    %ax, %dx\n"
    "        movb    $0x10, %ah\n"
    "        lcallw  *%cs:XmsDriverEntry\n"
    "        cmpw    $1, %ax\n"
    "        movw    %bx, %ax\n"
    "        je      1f\n"
    "        xorw    %ax, %ax\n"
    "1:      popl    %ebx\n"
    "        retl\n"
    ".popsection\n");

// A block from an XMS driver (INT 2Fh 4300h: AL = 80h when there is one;
// 4310h: its entry), whose entry is kept for giving it back.
uint16_t XmsUpperBlock(uint16_t paragraphs) {
  RegisterFrame regs = ServiceFrame(0x4300);
  IntCall(0x2F, regs);
  if (regs.AL != 0x80) return 0;
  regs = ServiceFrame(0x4310);
  IntCall(0x2F, regs);
  XmsDriverEntry = MakeFarPtr(regs.ES, regs.BX);
  const uint16_t block = RequestXmsBlock(paragraphs);
  if (block == 0) XmsDriverEntry = FarPtr{0, 0};
  return block;
}

}  // namespace

// INT 2Fh is there from DOS 3 on, 5803h from DOS 5 on.
uint16_t AllocateUpperBlock(uint16_t paragraphs) {
  const uint8_t major = static_cast<uint8_t>(DosVersion >> 8);
  const uint16_t block = major >= 5 ? DosUpperBlock(paragraphs) : 0;
  return block != 0 || major < 3 ? block : XmsUpperBlock(paragraphs);
}

void MoveResidentPart(uint16_t upper, uint16_t paragraphs) {
  const InterruptsOff off;
  Relocate(OwnSegment(), upper);
  uint32_t dwords = static_cast<uint32_t>(paragraphs) * 4;
  uint32_t from = 0;
  uint32_t to = 0;
  asm volatile("pushw %%es\n\tmovw %w3, %%es\n\trep movsl\n\tpopw %%es"
               : "+S"(from), "+D"(to), "+c"(dwords)
               : "r"(upper)
               : "memory");
}

void UndoMove(uint16_t upper) {
  const InterruptsOff off;
  Relocate(upper, OwnSegment());
}
