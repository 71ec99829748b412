// The XMS driver's upper memory block.
#include "testbed/xms_driver.h"

#include <string>

#include "testbed/layout.h"

namespace testbed {
namespace {

constexpr uint8_t NotImplemented = 0x80;
constexpr uint8_t SmallerBlockFree = 0xB0;
constexpr uint8_t NoBlockFree = 0xB1;
constexpr uint8_t InvalidSegment = 0xB2;

}  // namespace

void XmsDriver::Install(CodeWriter& code) {
  segment_ = code.Segment();
  const uint16_t multiplex = code.Here();
  // The trap answers before the IRET runs. With 0 paragraphs no trap is set, so INT 2Fh meets a
  // bare IRET and the caller gets its registers back unchanged.
  if (paragraphs_ != 0) machine_.AddTrap(code.Segment(), code.TrapPoint(), [this] { Multiplex(); });
  code.Iret();
  machine_.SetVector(0x2F, MakeFarPtr(code.Segment(), multiplex));
  entry_ = code.Here();
  machine_.AddTrap(code.Segment(), code.TrapPoint(), [this] { Entry(); });
  code.Retf();
}

void XmsDriver::Multiplex() {
  Registers r = machine_.Regs();
  if (r.AX == 0x4300) {
    r.AL = 0x80;
  } else if (r.AX == 0x4310) {
    r.ES = segment_;
    r.BX = entry_;
  } else {
    return;  // another multiplex number: nobody answers
  }
  machine_.SetRegs(r);
}

void XmsDriver::Entry() {
  Registers r = machine_.Regs();
  const uint8_t function = r.AH;
  // AX 0 means failure, and only the two branches that succeed set it to 1; AH had to be read
  // first.
  r.AX = 0;
  if (function == 0x10) {
    // The block is never split. With 0x800 paragraphs, a request for 0x1000 fails and DX names
    // 0x800; one for 0x100 gets all 0x800, and the next fails with DX 0.
    if (granted_ || r.DX > paragraphs_) {
      r.BL = granted_ ? NoBlockFree : SmallerBlockFree;
      r.DX = granted_ ? 0 : paragraphs_;
    } else {
      granted_ = true;
      r.AX = 1;
      r.BX = XmsUpperSegment;
      r.DX = paragraphs_;
    }
  } else if (function == 0x11) {
    // Only the segment handed out matches, and only while granted, so a second release fails.
    if (granted_ && r.DX == XmsUpperSegment) {
      granted_ = false;
      r.AX = 1;
    } else {
      r.BL = InvalidSegment;
    }
  } else {
    r.BL = NotImplemented;
    machine_.ReportUnsupported("XMS function " + std::to_string(function));
  }
  machine_.SetRegs(r);
}

}  // namespace testbed
