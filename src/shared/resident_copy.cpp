// Calls to the resident copy's command entry as to an interrupt handler:
// flags pushed, far call to the Entry of its module record.
#include "shared/resident_copy.h"

#include "capture/commands.h"
#include "platform/int_call.h"
#include "shared/module_lookup.h"

namespace {

// Set only when FindResidentCopy succeeds; a failed search leaves the earlier value.
constinit FarPtr Entry = {0, 0};
// A length byte, then up to TextBufferSize - 1 characters. Reads and sends share it, so each call
// overwrites the text of the one before.
constinit uint8_t TextBuffer[Command::TextBufferSize] = {};

RegisterFrame TextFrame(uint8_t command, uint8_t al) {
  RegisterFrame regs = ServiceFrame(static_cast<uint16_t>(command << 8 | al));
  regs.DX = NearOffset(TextBuffer);  // DS is our segment
  return regs;
}

}  // namespace

bool FindResidentCopy() {
  const FarPtr record = FindModule(ModuleNameAddress());
  if (IsNil(record)) return false;
  Entry = ModuleEntry(record);
  return true;
}

uint16_t ResidentSegment() { return Entry.Segment; }

RegisterFrame CallEntry(uint8_t command, uint8_t al, uint16_t bx) {
  RegisterFrame regs = ServiceFrame(static_cast<uint16_t>(command << 8 | al));
  regs.BX = bx;
  CallHandler(Entry, regs);
  return regs;
}

void ReadEntryText(uint8_t command, uint8_t al, CountedText& out) {
  // If the command leaves the buffer alone, the result is an empty text.
  TextBuffer[0] = 0;
  RegisterFrame regs = TextFrame(command, al);
  CallHandler(Entry, regs);
  // The length comes from the resident copy, so it is cut to the room after the length byte.
  const uint8_t length = TextBuffer[0] < sizeof TextBuffer ? TextBuffer[0] : sizeof TextBuffer - 1;
  AppendChars(out, reinterpret_cast<const char*>(TextBuffer + 1), length);
}

void SendEntryText(uint8_t command, const CountedText& text) {
  // A longer text is cut without notice.
  const uint8_t length = text.Length < sizeof TextBuffer ? text.Length : sizeof TextBuffer - 1;
  TextBuffer[0] = length;
  __builtin_memcpy(TextBuffer + 1, text.Chars(), length);
  RegisterFrame regs = TextFrame(command, 0);
  CallHandler(Entry, regs);
}

bool UnloadResidentCopy(uint32_t& unwritten) {
  const RegisterFrame regs = CallEntry(Command::Unload);
  if (regs.AL == 0) return false;
  // The count is taken from the registers this same call returned, since a copy that has left
  // memory cannot be asked again.
  unwritten = Command::UnwrittenLines(regs);
  return true;
}
