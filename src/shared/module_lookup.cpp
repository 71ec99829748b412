// Finding a resident module: the chain queries of INT 16h, then a walk along
// the records.
#include "shared/module_lookup.h"

#include "platform/data_areas.h"
#include "platform/int_call.h"

namespace {

constexpr FarPtr ChainHeadCell = BdaAddress(BdaField::ModuleChain);  // for the older query
constexpr FarPtr Nil = {0, 0};

bool NamesEqual(FarPtr a, FarPtr b) {
  const uint8_t length = PeekByte(a);
  for (uint16_t i = 0; i <= length; ++i)
    if (PeekByte(FarAdvance(a, i)) != PeekByte(FarAdvance(b, i))) return false;
  return true;
}

}  // namespace

FarPtr FindModuleChain() {
  const FarPtr kept = PeekFarPtr(ChainHeadCell);
  PokeFarPtr(ChainHeadCell, Nil);
  FarPtr head = Nil;
  RegisterFrame regs = ServiceFrame(0xF0F0);
  regs.ES = 0;
  regs.DI = 0;
  IntCall(0x16, regs);
  if (regs.AX == 0x0F0F) {
    head = MakeFarPtr(regs.ES, regs.DI);
    if (IsNil(head)) {  // a manager that answers only the older query
      regs = ServiceFrame(0xE0E0);
      IntCall(0x16, regs);
      if (regs.AX == 0x1F1F) head = PeekFarPtr(ChainHeadCell);
    }
  }
  PokeFarPtr(ChainHeadCell, kept);
  return head;
}

// The walk is bounded, so that a chain broken into a loop cannot hang it.
FarPtr FindModule(FarPtr name) {
  constexpr uint8_t MaxModules = 64;
  FarPtr record = FindModuleChain();
  for (uint8_t n = 0; n != MaxModules && !IsNil(record); ++n) {
    if (NamesEqual(PeekFarPtr(record), name)) return record;
    record = PeekFarPtr(FarAdvance(record, ModuleNextOffset));
  }
  return Nil;
}
