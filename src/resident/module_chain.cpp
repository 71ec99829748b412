// The module chain. Each resident manager answers the INT 16h chain queries
// (see keyboard.S) while registered, so the newest registered one answers,
// and its record heads the chain.
#include "resident/module_chain.h"

#include "platform/int_call.h"
#include "platform/sections.h"
#include "resident/vector_slots.h"

extern "C" {
constinit ModuleRecord OwnModule = {};
constinit uint8_t ModuleRegistered = 0;
void DefaultEntry();  // an IRET
}

asm(".section .text.DefaultEntry, \"ax\"\n"
    "DefaultEntry: iret\n"
    ".previous");

namespace {

InstallerData constexpr FarPtr ChainHeadCell = MakeFarPtr(0x0040, 0x00F0);  // for the older query
InstallerData constexpr FarPtr Nil = {0, 0};

constexpr uint16_t PrevOffset = __builtin_offsetof(ModuleRecord, Prev);
constexpr uint16_t NextOffset = __builtin_offsetof(ModuleRecord, Next);

InstallerCode FarPtr OwnModuleAddress() { return MakeFarPtr(OwnSegment(), NearOffset(&OwnModule)); }

InstallerCode bool NamesEqual(FarPtr a, FarPtr b) {
  const uint8_t length = PeekByte(a);
  for (uint16_t i = 0; i <= length; ++i)
    if (PeekByte(FarAdvance(a, i)) != PeekByte(FarAdvance(b, i))) return false;
  return true;
}

}  // namespace

InstallerCode FarPtr FindModuleChain() {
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

InstallerCode void RegisterModule(FarPtr name, FarPtr entry) {
  if (ModuleRegistered) return;
  const FarPtr head = FindModuleChain();
  if (!IsNil(head)) PokeFarPtr(FarAdvance(head, PrevOffset), OwnModuleAddress());
  OwnModule.Next = head;
  OwnModule.Name = name;
  OwnModule.Prev = Nil;
  OwnModule.Marker = ModuleMarker;
  OwnModule.Entry = IsNil(entry) ? OwnHandler(DefaultEntry) : entry;
  ModuleRegistered = 1;
}

void UnregisterModule() {
  if (!ModuleRegistered) return;
  if (!IsNil(OwnModule.Next)) PokeFarPtr(FarAdvance(OwnModule.Next, PrevOffset), OwnModule.Prev);
  if (!IsNil(OwnModule.Prev)) PokeFarPtr(FarAdvance(OwnModule.Prev, NextOffset), OwnModule.Next);
  ModuleRegistered = 0;
}

// The walk is bounded, so that a chain broken into a loop cannot hang it.
InstallerCode FarPtr FindModule(FarPtr name) {
  constexpr uint8_t MaxModules = 64;
  FarPtr record = FindModuleChain();
  for (uint8_t n = 0; n != MaxModules && !IsNil(record); ++n) {
    if (NamesEqual(PeekFarPtr(record), name)) return record;
    record = PeekFarPtr(FarAdvance(record, NextOffset));
  }
  return Nil;
}
