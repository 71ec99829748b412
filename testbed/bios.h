// The BIOS: data area, ROM entry stubs and the services behind them
// (INT 08h, 09h, 10h, 11h, 12h, 13h, 14h, 15h, 16h, 17h, 1Ah, optional 33h).
#pragma once
#include <stdint.h>

#include <string>

#include "testbed/data_areas.h"
#include "testbed/machine.h"
#include "testbed/screen.h"

namespace testbed {

struct BiosOptions {
  uint16_t EquipmentWord = 0x0027;  // INT 11h: floppy, math coprocessor, 80x25 colour, one drive
  uint16_t MemoryKb = 640;          // INT 12h and the top of DOS memory
  bool MousePresent = false;        // INT 33h installed, or a nil vector
  bool EnhancedKeyboard = true;     // bit 4 of 0040:0096, functions 10h-12h of INT 16h
  // Loop turns that INT 10h, 13h, 16h and 17h spend with interrupts enabled
  // after their work, as a real BIOS waits for its devices, so that ticks
  // and keys can come in during a call; 0: interrupts stay disabled throughout.
  uint16_t ServiceLoops = 8;
};

// The shift-state bits of 0040:0017.
constexpr uint8_t ShiftRight = 0x01;
constexpr uint8_t ShiftLeft = 0x02;
constexpr uint8_t ShiftCtrl = 0x04;
constexpr uint8_t ShiftAlt = 0x08;

// Scan codes of the keys the BIOS treats as shift and lock keys.
constexpr uint8_t ScanLeftShift = 0x2A;
constexpr uint8_t ScanRightShift = 0x36;
constexpr uint8_t ScanCtrl = 0x1D;
constexpr uint8_t ScanAlt = 0x38;

class Bios {
 public:
  Bios(Machine& machine, Screen& screen, const BiosOptions& options);

  uint32_t TickCount() const { return machine_.ReadDword(BdaSegment, BdaTickCount); }
  void SetTickCount(uint32_t ticks);
  uint16_t MouseHideCalls() const { return mouseHides_; }
  uint16_t MouseShowCalls() const { return mouseShows_; }
  const std::string& PrinterText() const { return printer_; }

  // The calendar date the real-time clock keeps (DOS reads and sets it).
  struct Date {
    uint16_t Year = 1991;
    uint8_t Month = 7;
    uint8_t Day = 1;
  };
  Date Today() const { return date_; }
  void SetToday(Date date) { date_ = date; }
  void PrintCharacter(char c) { printer_ += c; }

 private:
  void InitialiseDataArea();
  void BuildRom();
  void Finish(const Registers& r);

  void TimerTick();
  void KeyboardInterrupt();
  bool StoreKey(uint16_t key);
  uint16_t NextKeySlot(uint16_t slot) const;
  void Video(Registers& r);
  void Equipment(Registers& r);
  void MemorySize(Registers& r);
  void Disk(Registers& r);
  void Serial(Registers& r);
  void System(Registers& r);
  void KeyboardServices(Registers& r);
  void Printer(Registers& r);
  void Clock(Registers& r);
  void Mouse(Registers& r);
  void Unsupported(uint8_t n, const Registers& r);

  Machine& machine_;
  Screen& screen_;
  BiosOptions options_;
  Date date_{};
  uint16_t keyboardEntry_ = 0;
  uint16_t keyboardWait_ = 0;
  uint16_t keyboardTrapAfter_ = 0;
  uint16_t mouseHides_ = 0;
  uint16_t mouseShows_ = 0;
  std::string printer_;
};

}  // namespace testbed
