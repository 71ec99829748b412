// An XMS driver that hands out one upper memory block: INT 2Fh 4300h and
// 4310h find it, its entry (a far call, RETF) serves 10h (request a UMB) and
// 11h (release it). Such a block has no memory control block of its own.
#pragma once
#include <stdint.h>

#include "testbed/code_writer.h"
#include "testbed/machine.h"

namespace testbed {

// Where the driver's upper memory block lies.
constexpr uint16_t XmsUpperSegment = 0xE000;

class XmsDriver {
 public:
  // With `paragraphs` 0 there is no driver: INT 2Fh answers nobody.
  XmsDriver(Machine& machine, uint16_t paragraphs) : machine_(machine), paragraphs_(paragraphs) {}
  // Lays out the INT 2Fh handler and the entry with `code`, and sets INT 2Fh.
  void Install(CodeWriter& code);
  bool BlockGranted() const { return granted_; }

 private:
  void Multiplex();
  void Entry();

  Machine& machine_;
  uint16_t paragraphs_;
  uint16_t segment_ = 0;
  uint16_t entry_ = 0;
  bool granted_ = false;
};

}  // namespace testbed
