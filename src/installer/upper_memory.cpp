// Moving the resident part into an upper memory block.
#include "installer/upper_memory.h"

#include "platform/cpu.h"
#include "platform/int_call.h"
#include "resident/manager_state.h"
#include "resident/module_chain.h"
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

}  // namespace

uint16_t AllocateUpperBlock(uint16_t paragraphs) {
  if ((DosVersion >> 8) < 5) return 0;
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
