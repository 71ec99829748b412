// The BIOS data area, the ROM stubs and the BIOS services other than the keyboard.
#include "testbed/bios.h"

#include "testbed/code_writer.h"
#include "testbed/hex.h"

namespace testbed {
namespace {

uint8_t Bcd(unsigned value) { return static_cast<uint8_t>(((value / 10) << 4) | (value % 10)); }

constexpr uint32_t TicksPerDay = 0x1800B0;

}  // namespace

Bios::Bios(Machine& machine, Screen& screen, const BiosOptions& options)
    : machine_(machine), screen_(screen), options_(options) {
  InitialiseDataArea();
  BuildRom();
}

void Bios::InitialiseDataArea() {
  machine_.WriteWord(BdaSegment, BdaEquipment, options_.EquipmentWord);
  machine_.WriteWord(BdaSegment, BdaMemoryKb, options_.MemoryKb);
  machine_.WriteWord(BdaSegment, BdaKeyBufferHead, BdaKeyBufferDefault);
  machine_.WriteWord(BdaSegment, BdaKeyBufferTail, BdaKeyBufferDefault);
  machine_.WriteWord(BdaSegment, BdaKeyBufferStart, BdaKeyBufferDefault);
  machine_.WriteWord(BdaSegment, BdaKeyBufferEnd, BdaKeyBufferDefaultEnd);
  machine_.WriteByte(BdaSegment, BdaVideoMode, 0x03);  // 80x25 colour text
  machine_.WriteWord(BdaSegment, BdaVideoColumns, 80);
  machine_.WriteWord(BdaSegment, BdaCrtcPort, 0x3D4);
  machine_.WriteByte(BdaSegment, BdaVideoRows, 24);
  machine_.WriteByte(BdaSegment, BdaKeyboardFlags3, options_.EnhancedKeyboard ? 0x10 : 0x00);
  machine_.WriteByte(RomSegment, RomModelOffset, 0xFC);  // AT
}

// Every vector of the BIOS points into ROM: a trap followed by IRET, or for
// the hardware interrupts a short routine around the trap.
void Bios::BuildRom() {
  CodeWriter rom(machine_.Memory(), RomSegment, RomCodeOffset);
  uint16_t dummy = rom.Here();
  rom.Iret();
  for (int n = 0; n < 0x20; ++n) machine_.SetVector(static_cast<uint8_t>(n), MakeFarPtr(RomSegment, dummy));
  for (int n = 0x70; n < 0x78; ++n) machine_.SetVector(static_cast<uint8_t>(n), MakeFarPtr(RomSegment, dummy));

  // INT 08h: count the tick, INT 1Ch, end of interrupt.
  uint16_t timer = rom.Here();
  rom.PushAx();
  machine_.AddTrap(RomSegment, rom.TrapPoint(), [this] { TimerTick(); });
  rom.Int(0x1C);
  rom.MovAl(0x20);
  rom.OutAl(0x20);
  rom.PopAx();
  rom.Iret();
  machine_.SetVector(0x08, MakeFarPtr(RomSegment, timer));

  // INT 09h: read the scan code from the controller, offer it to INT 15h
  // function 4Fh (a hook that clears CF takes the key away), handle it, end
  // of interrupt.
  uint16_t keyboard = rom.Here();
  rom.PushAx();
  rom.InAl(0x60);
  rom.MovAh(0x4F);
  rom.Stc();
  rom.Int(0x15);
  uint16_t ignored = rom.JumpForward(OpJnc);
  machine_.AddTrap(RomSegment, rom.TrapPoint(), [this] { KeyboardInterrupt(); });
  keyboardTrapAfter_ = rom.Here();
  rom.Land(ignored);
  rom.MovAl(0x20);
  rom.OutAl(0x20);
  rom.PopAx();
  rom.Iret();
  machine_.SetVector(0x09, MakeFarPtr(RomSegment, keyboard));

  // The services that wait for a device take time with interrupts enabled.
  auto takeTime = [&] {
    if (options_.ServiceLoops != 0) rom.DelayWithInterrupts(options_.ServiceLoops);
  };
  struct Service {
    uint8_t N;
    void (Bios::*Handler)(Registers&);
    bool TakesTime;
  };
  const Service services[] = {{0x10, &Bios::Video, true},      {0x11, &Bios::Equipment, false},
                              {0x12, &Bios::MemorySize, false}, {0x13, &Bios::Disk, true},
                              {0x14, &Bios::Serial, false},     {0x15, &Bios::System, false},
                              {0x17, &Bios::Printer, true},     {0x1A, &Bios::Clock, false}};
  for (const Service& s : services) {
    uint16_t at = rom.Here();
    machine_.AddTrap(RomSegment, rom.TrapPoint(), [this, handler = s.Handler] {
      Registers r = machine_.Regs();
      (this->*handler)(r);
      Finish(r);
    });
    if (s.TakesTime) takeTime();
    rom.Iret();
    machine_.SetVector(s.N, MakeFarPtr(RomSegment, at));
  }

  // INT 16h: a read with an empty buffer waits with interrupts enabled
  // (HLT: the machine's time jumps to the next interrupt) and tries again.
  keyboardEntry_ = rom.Here();
  machine_.AddTrap(RomSegment, rom.TrapPoint(), [this] {
    Registers r = machine_.Regs();
    KeyboardServices(r);
  });
  takeTime();
  rom.Iret();
  keyboardWait_ = rom.Here();
  rom.Sti();
  rom.Hlt();
  rom.Cli();
  rom.Jmp(keyboardEntry_);
  machine_.SetVector(0x16, MakeFarPtr(RomSegment, keyboardEntry_));

  if (options_.MousePresent) {
    uint16_t at = rom.Here();
    machine_.AddTrap(RomSegment, rom.TrapPoint(), [this] {
      Registers r = machine_.Regs();
      Mouse(r);
      Finish(r);
    });
    rom.Iret();
    machine_.SetVector(0x33, MakeFarPtr(RomSegment, at));
  }
  machine_.SetVector(0x1D, FarPtr{0, 0});
  machine_.SetVector(0x1E, FarPtr{0, 0});
  machine_.SetVector(0x1F, FarPtr{0, 0});
}

// Results go back in the registers; CF and ZF in the flags the IRET loads.
void Bios::Finish(const Registers& r) {
  Registers now = machine_.Regs();
  now.AX = r.AX;
  now.BX = r.BX;
  now.CX = r.CX;
  now.DX = r.DX;
  now.SI = r.SI;
  now.DI = r.DI;
  now.BP = r.BP;
  now.DS = r.DS;
  now.ES = r.ES;
  machine_.SetRegs(now);
  machine_.SetFrameFlag(FlagCarry, (r.Flags & FlagCarry) != 0);
  machine_.SetFrameFlag(FlagZero, (r.Flags & FlagZero) != 0);
}

void Bios::Unsupported(uint8_t n, const Registers& r) {
  machine_.ReportUnsupported("INT " + Hex(n, 2) + "h AX=" + Hex(r.AX, 4));
}

void Bios::SetTickCount(uint32_t ticks) {
  machine_.WriteWord(BdaSegment, BdaTickCount, static_cast<uint16_t>(ticks));
  machine_.WriteWord(BdaSegment, BdaTickCount + 2, static_cast<uint16_t>(ticks >> 16));
}

void Bios::TimerTick() {
  uint32_t ticks = TickCount() + 1;
  if (ticks >= TicksPerDay) {
    ticks = 0;
    machine_.WriteByte(BdaSegment, BdaMidnight, 1);
    static constexpr uint8_t DaysIn[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = date_.Year % 4 == 0 && (date_.Year % 100 != 0 || date_.Year % 400 == 0);
    uint8_t days = static_cast<uint8_t>(DaysIn[date_.Month - 1] + (date_.Month == 2 && leap ? 1 : 0));
    if (++date_.Day > days) {
      date_.Day = 1;
      if (++date_.Month > 12) {
        date_.Month = 1;
        ++date_.Year;
      }
    }
  }
  SetTickCount(ticks);
}

void Bios::Video(Registers& r) {
  switch (r.AH) {
    case 0x00:  // set mode
      machine_.WriteByte(BdaSegment, BdaVideoMode, static_cast<uint8_t>(r.AL & 0x7F));
      break;
    case 0x01:  // cursor shape
    case 0x05:  // display page
    case 0x06:  // scroll up
    case 0x07:  // scroll down
      break;
    case 0x02:  // set cursor position
      machine_.WriteWord(BdaSegment, static_cast<uint16_t>(BdaCursorPositions + (r.BH & 7) * 2), r.DX);
      break;
    case 0x03:  // get cursor position and shape
      r.DX = machine_.ReadWord(BdaSegment, static_cast<uint16_t>(BdaCursorPositions + (r.BH & 7) * 2));
      r.CX = 0x0607;
      break;
    case 0x08:  // character and attribute at the cursor
      r.AX = 0x0720;
      break;
    case 0x0E:  // teletype output
      screen_.Put(static_cast<char>(r.AL));
      break;
    case 0x0F:  // current mode
      r.AL = machine_.ReadByte(BdaSegment, BdaVideoMode);
      r.AH = 80;
      r.BH = 0;
      break;
    case 0x12:  // EGA information
      if (r.BL == 0x10) {
        r.BX = 0x0003;
        r.CX = 0x0009;
      }
      break;
    case 0x13:  // write string from ES:BP, CX characters
      for (uint16_t i = 0; i < r.CX; ++i) {
        uint16_t step = (r.AL & 2) != 0 ? 2 : 1;
        screen_.Put(static_cast<char>(machine_.ReadByte(r.ES, static_cast<uint16_t>(r.BP + i * step))));
      }
      break;
    case 0x1A:  // display combination: VGA colour
      if (r.AL == 0x00) {
        r.AL = 0x1A;
        r.BX = 0x0008;
      }
      break;
    default:
      Unsupported(0x10, r);
  }
}

void Bios::Equipment(Registers& r) { r.AX = machine_.ReadWord(BdaSegment, BdaEquipment); }

void Bios::MemorySize(Registers& r) { r.AX = machine_.ReadWord(BdaSegment, BdaMemoryKb); }

// Drive 80h is a blank fixed disk: reads give zeros, writes are accepted.
void Bios::Disk(Registers& r) {
  bool fixed = r.DL == 0x80;
  auto status = [&](uint8_t code) {
    r.AH = code;
    if (code == 0) r.Flags = static_cast<uint16_t>(r.Flags & ~FlagCarry);
    else r.Flags |= FlagCarry;
  };
  switch (r.AH) {
    case 0x00:  // reset
    case 0x01:  // last status
      status(0);
      break;
    case 0x02:  // read sectors
    case 0x03:  // write sectors
    case 0x04:  // verify sectors
      if (!fixed) {
        status(0x80);  // no diskette in the drive: time-out
        break;
      }
      if (r.AH == 0x02)
        for (uint32_t i = 0; i < static_cast<uint32_t>(r.AL) * 512; ++i)
          machine_.WriteByte(r.ES, static_cast<uint16_t>(r.BX + i), 0);
      status(0);
      break;
    case 0x08:  // drive parameters
      if (!fixed) {
        status(0x01);
        break;
      }
      r.CX = 0xFFFF;  // 1024 cylinders of 63 sectors
      r.DX = 0x0F01;  // 16 heads, one fixed disk
      status(0);
      break;
    case 0x15:  // drive type
      r.AH = fixed ? 0x03 : 0x01;
      r.Flags = static_cast<uint16_t>(r.Flags & ~FlagCarry);
      break;
    default:
      Unsupported(0x13, r);
      status(0x01);
  }
}

// No serial port is attached: every call reports a time-out.
void Bios::Serial(Registers& r) {
  if (r.AH > 0x03) Unsupported(0x14, r);
  r.AX = 0x8000;
}

void Bios::System(Registers& r) {
  switch (r.AH) {
    case 0x4F:  // keyboard intercept: the scan code passes unchanged
      r.Flags |= FlagCarry;
      break;
    case 0x88:  // extended memory: none
      r.AX = 0;
      r.Flags = static_cast<uint16_t>(r.Flags & ~FlagCarry);
      break;
    default:
      Unsupported(0x15, r);
      r.AH = 0x86;
      r.Flags |= FlagCarry;
  }
}

// The printer is always ready; what it prints is kept as text.
void Bios::Printer(Registers& r) {
  switch (r.AH) {
    case 0x00:
      printer_ += static_cast<char>(r.AL);
      r.AH = 0x90;
      break;
    case 0x01:
    case 0x02:
      r.AH = 0x90;
      break;
    default:
      Unsupported(0x17, r);
  }
}

void Bios::Clock(Registers& r) {
  uint32_t ticks = TickCount();
  uint32_t seconds = static_cast<uint32_t>(static_cast<uint64_t>(ticks) * 10000 / 182065);
  switch (r.AH) {
    case 0x00:  // tick count, and whether midnight has passed since the last read
      r.CX = static_cast<uint16_t>(ticks >> 16);
      r.DX = static_cast<uint16_t>(ticks);
      r.AL = machine_.ReadByte(BdaSegment, BdaMidnight);
      machine_.WriteByte(BdaSegment, BdaMidnight, 0);
      break;
    case 0x01:
      SetTickCount(static_cast<uint32_t>(r.CX) << 16 | r.DX);
      break;
    case 0x02:  // real-time clock time, BCD
      r.CH = Bcd(seconds / 3600);
      r.CL = Bcd(seconds / 60 % 60);
      r.DH = Bcd(seconds % 60);
      r.DL = 0;
      r.Flags = static_cast<uint16_t>(r.Flags & ~FlagCarry);
      break;
    case 0x04:  // real-time clock date, BCD
      r.CH = Bcd(date_.Year / 100);
      r.CL = Bcd(date_.Year % 100);
      r.DH = Bcd(date_.Month);
      r.DL = Bcd(date_.Day);
      r.Flags = static_cast<uint16_t>(r.Flags & ~FlagCarry);
      break;
    default:
      Unsupported(0x1A, r);
      r.Flags |= FlagCarry;
  }
}

// A two-button mouse that counts how often its cursor is shown and hidden.
void Bios::Mouse(Registers& r) {
  switch (r.AX) {
    case 0x0000:
      r.AX = 0xFFFF;
      r.BX = 2;
      break;
    case 0x0001:
      ++mouseShows_;
      break;
    case 0x0002:
      ++mouseHides_;
      break;
    case 0x0003:
      r.BX = 0;
      r.CX = 0;
      r.DX = 0;
      break;
    default:
      Unsupported(0x33, r);
  }
}

}  // namespace testbed
