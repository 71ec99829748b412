// The BIOS keyboard: INT 09h (shift state, key buffer) and INT 16h.
#include "testbed/bios.h"

namespace testbed {
namespace {

constexpr uint8_t ScanCapsLock = 0x3A;
constexpr uint8_t ScanNumLock = 0x45;
constexpr uint8_t ScanScrollLock = 0x46;
constexpr uint8_t ScanInsert = 0x52;

}  // namespace

// The scan code is in AL (the stub has read port 60h).
void Bios::KeyboardInterrupt() {
  Registers r = machine_.Regs();
  uint8_t scan = r.AL;
  uint8_t ascii = machine_.Keyboard().CurrentAscii();
  if (scan == 0xE0 || scan == 0xE1) return;  // prefixes of the enhanced keys
  bool release = (scan & 0x80) != 0;
  uint8_t key = static_cast<uint8_t>(scan & 0x7F);
  uint8_t shift = machine_.ReadByte(BdaSegment, BdaShiftState);
  uint8_t shift2 = machine_.ReadByte(BdaSegment, BdaShiftState2);

  // Held keys: a bit in 0040:0017 while down (Ctrl and Alt also in 0040:0018).
  auto hold = [&](uint8_t bit, uint8_t bit2) {
    shift = release ? static_cast<uint8_t>(shift & ~bit) : static_cast<uint8_t>(shift | bit);
    shift2 = release ? static_cast<uint8_t>(shift2 & ~bit2) : static_cast<uint8_t>(shift2 | bit2);
  };
  // Lock keys: the state toggles at each press, the held bit is in 0040:0018.
  auto toggle = [&](uint8_t bit) {
    if (!release && (shift2 & bit) == 0) shift ^= bit;
    shift2 = release ? static_cast<uint8_t>(shift2 & ~bit) : static_cast<uint8_t>(shift2 | bit);
  };
  bool store = false;
  switch (key) {
    case ScanRightShift: hold(ShiftRight, 0); break;
    case ScanLeftShift: hold(ShiftLeft, 0); break;
    case ScanCtrl: hold(ShiftCtrl, 0x01); break;
    case ScanAlt: hold(ShiftAlt, 0x02); break;
    case ScanCapsLock: toggle(0x40); break;
    case ScanNumLock: toggle(0x20); break;
    case ScanScrollLock:
      if ((shift & ShiftCtrl) != 0 && !release) {  // Ctrl-Break
        machine_.WriteByte(BdaSegment, BdaBreak, 0x80);
        machine_.WriteWord(BdaSegment, BdaKeyBufferHead, machine_.ReadWord(BdaSegment, BdaKeyBufferTail));
        StoreKey(0x0000);
        machine_.WriteByte(BdaSegment, BdaShiftState, shift);
        machine_.CallInterrupt(0x1B, [this] { machine_.Jump(RomSegment, keyboardTrapAfter_); });
        return;
      }
      toggle(0x10);
      break;
    case ScanInsert:
      toggle(0x80);
      store = !release;
      break;
    default:
      store = !release;
  }
  machine_.WriteByte(BdaSegment, BdaShiftState, shift);
  machine_.WriteByte(BdaSegment, BdaShiftState2, shift2);
  if (store) StoreKey(static_cast<uint16_t>((key << 8) | ascii));
}

// The slot after `slot` in the circular key buffer.
uint16_t Bios::NextKeySlot(uint16_t slot) const {
  uint16_t next = static_cast<uint16_t>(slot + 2);
  return next >= machine_.ReadWord(BdaSegment, BdaKeyBufferEnd) ? machine_.ReadWord(BdaSegment, BdaKeyBufferStart)
                                                                : next;
}

// Appends a key word to the circular buffer; false when it is full.
bool Bios::StoreKey(uint16_t key) {
  uint16_t tail = machine_.ReadWord(BdaSegment, BdaKeyBufferTail);
  uint16_t next = NextKeySlot(tail);
  if (next == machine_.ReadWord(BdaSegment, BdaKeyBufferHead)) return false;
  machine_.WriteWord(BdaSegment, tail, key);
  machine_.WriteWord(BdaSegment, BdaKeyBufferTail, next);
  return true;
}

void Bios::KeyboardServices(Registers& r) {
  uint16_t head = machine_.ReadWord(BdaSegment, BdaKeyBufferHead);
  bool empty = head == machine_.ReadWord(BdaSegment, BdaKeyBufferTail);
  uint8_t function = r.AH;
  bool enhanced = options_.EnhancedKeyboard;
  switch (function) {
    case 0x00:
    case 0x10:
      if (function == 0x10 && !enhanced) break;
      if (empty) {
        machine_.Jump(RomSegment, keyboardWait_);
        return;
      } else {
        uint16_t next = NextKeySlot(head);
        r.AX = machine_.ReadWord(BdaSegment, head);
        machine_.WriteWord(BdaSegment, BdaKeyBufferHead, next);
      }
      break;
    case 0x01:
    case 0x11:
      if (function == 0x11 && !enhanced) break;
      r.Flags = empty ? static_cast<uint16_t>(r.Flags | FlagZero) : static_cast<uint16_t>(r.Flags & ~FlagZero);
      if (!empty) r.AX = machine_.ReadWord(BdaSegment, head);
      break;
    case 0x02:
      r.AL = machine_.ReadByte(BdaSegment, BdaShiftState);
      break;
    case 0x12: {
      if (!enhanced) break;
      uint8_t held = machine_.ReadByte(BdaSegment, BdaShiftState2);
      r.AL = machine_.ReadByte(BdaSegment, BdaShiftState);
      r.AH = static_cast<uint8_t>((held & 0x73) | ((held & 0x04) << 5));
      break;
    }
    case 0x05:  // store CX as if typed
      r.AL = StoreKey(r.CX) ? 0 : 1;
      break;
    case 0xE0:
    case 0xF0:  // resident programs' queries that none of them answered:
      break;    // the BIOS returns them as they came
    default:
      Unsupported(0x16, r);
  }
  Finish(r);
}

}  // namespace testbed
