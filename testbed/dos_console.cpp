// DOS console input and output.
#include "testbed/dos_console.h"

#include "testbed/dos_kernel.h"

namespace testbed {

// The console functions write to standard output, so that a program's
// output redirected to a file takes them, echo included. A handle read from
// CON echoes on the device itself.
void DosConsoleIo::Output(const std::string& text) { dos_.Files().WriteStandardOutput(text); }

void DosConsoleIo::Echo(uint8_t c) {
  if (dos_.CurrentCall().Entry.AH == 0x3F) return dos_.Console().Put(static_cast<char>(c));
  Output(std::string(1, static_cast<char>(c)));
}

void DosConsoleIo::TakeKey(bool checkBreak, std::function<void(uint8_t)> then) {
  Machine& m = dos_.Pc();
  Registers r = m.Regs();
  r.AH = 0x00;
  m.SetRegs(r);
  m.CallInterrupt(0x16, [this, &m, checkBreak, then] {
    Registers key = m.Regs();
    if (key.AL == 0 || key.AL == 0xE0) {
      pendingScan_ = key.AH;
      key.AL = 0;
    }
    if (key.AX == 0x0000) return WaitKey(checkBreak, then);  // the Ctrl-Break word
    if (checkBreak && key.AL == 0x03) return dos_.ControlC();
    then(key.AL);
  });
}

void DosConsoleIo::Poll(std::function<void(bool available, uint8_t c)> then) {
  Machine& m = dos_.Pc();
  Registers r = m.Regs();
  r.AH = 0x01;
  m.SetRegs(r);
  m.CallInterrupt(0x16, [this, &m, then] {
    Registers key = m.Regs();
    if ((key.Flags & FlagZero) != 0) return then(false, 0);
    if (key.AX != 0x0000) return then(true, key.AL);
    key.AH = 0x00;
    m.SetRegs(key);
    m.CallInterrupt(0x16, [this, then] { Poll(then); });
  });
}

bool DosConsoleIo::TakeBreak() {
  if (!breakPending_) return false;
  breakPending_ = false;
  return true;
}

void DosConsoleIo::WaitKey(bool checkBreak, std::function<void(uint8_t)> then) {
  if (TakeBreak()) return checkBreak ? dos_.ControlC() : then(0x03);
  if (pendingScan_ != 0) {
    uint8_t scan = pendingScan_;
    pendingScan_ = 0;
    return then(scan);
  }
  // The DOS waits with interrupts enabled, so that keys can come in. Only
  // a console function polls and idles through INT 28h; any other call
  // waits inside the BIOS.
  Machine& m = dos_.Pc();
  Registers r = m.Regs();
  r.Flags |= FlagInterrupt;
  r.AH = 0x01;
  m.SetRegs(r);
  if (!dos_.MayIssueIdle()) return TakeKey(checkBreak, then);
  Poll([this, checkBreak, then](bool available, uint8_t) {
    if (available) return TakeKey(checkBreak, then);
    dos_.IssueIdle([this, checkBreak, then] { WaitKey(checkBreak, then); });
  });
}

void DosConsoleIo::PeekKey(std::function<void(bool, uint8_t)> then) {
  if (TakeBreak()) return then(true, 0x03);
  if (pendingScan_ != 0) {
    uint8_t scan = pendingScan_;
    pendingScan_ = 0;
    return then(true, scan);
  }
  Poll([this, then](bool available, uint8_t) {
    if (!available) return then(false, 0);
    TakeKey(false, [then](uint8_t c) { then(true, c); });
  });
}

void DosConsoleIo::CheckBreak(std::function<void()> then) {
  if (TakeBreak()) return dos_.ControlC();
  if (pendingScan_ != 0) return then();  // the next key is an extended key's scan code
  Machine& m = dos_.Pc();
  const Registers before = m.Regs();
  Poll([this, &m, before, then](bool available, uint8_t c) {
    if (!available || c != 0x03) {
      m.SetRegs(before);
      return then();
    }
    Registers take = m.Regs();
    take.AH = 0x00;
    m.SetRegs(take);
    m.CallInterrupt(0x16, [this] { dos_.ControlC(); });
  });
}

void DosConsoleIo::ReadLine(uint8_t capacity, std::function<void()> then) {
  WaitKey(true, [this, capacity, then](uint8_t c) {
    if (c == '\r') {
      Echo('\r');
      return then();
    }
    if (c == 0x08) {
      if (!line_.empty()) {
        line_.pop_back();
        Echo(0x08);
        Echo(' ');
        Echo(0x08);
      }
    } else if (c == 0) {
      pendingScan_ = 0;  // editing keys are not kept
    } else if (line_.size() + 1 < capacity) {
      line_ += static_cast<char>(c);
      Echo(c);
    }
    ReadLine(capacity, then);
  });
}

// Every console function but 06h and 07h looks for a waiting Ctrl-C first:
// the reads while they wait, the others (0Ch aside, which empties the
// buffer before it reads) before they start.
void DosConsoleIo::Function(Registers r) {
  const uint8_t f = r.AH;
  if (f == 0x02 || f == 0x03 || f == 0x04 || f == 0x05 || f == 0x09 || f == 0x0B) {
    return CheckBreak([this, r] { Serve(r); });
  }
  Serve(r);
}

void DosConsoleIo::Serve(Registers r) {
  Machine& m = dos_.Pc();
  switch (r.AH) {
    case 0x01:  // read with echo
      return WaitKey(true, [this, r](uint8_t c) mutable {
        Echo(c);
        r.AL = c;
        dos_.Complete(r);
      });
    case 0x02:  // write DL
      Output(std::string(1, static_cast<char>(r.DL)));
      r.AL = r.DL;
      return dos_.Complete(r);
    case 0x03:  // serial input: no serial device, end of file
      r.AL = 0x1A;
      return dos_.Complete(r);
    case 0x04:  // serial output: discarded
      return dos_.Complete(r);
    case 0x05:  // printer output
      dos_.Firmware().PrintCharacter(static_cast<char>(r.DL));
      return dos_.Complete(r);
    case 0x06:  // direct console I/O: DL = FFh looks for a key without waiting
      if (r.DL != 0xFF) {
        Output(std::string(1, static_cast<char>(r.DL)));
        r.AL = r.DL;
        return dos_.Complete(r);
      }
      return PeekKey([this, r](bool available, uint8_t c) mutable {
        r.AL = available ? c : 0;
        dos_.Complete(r);
        dos_.SetZeroResult(!available);
      });
    case 0x07:  // read without echo or Ctrl-C check
    case 0x08:  // read without echo
      return WaitKey(r.AH == 0x08, [this, r](uint8_t c) mutable {
        r.AL = c;
        dos_.Complete(r);
      });
    case 0x09: {  // write the string at DS:DX up to '$'
      std::string text;
      for (uint16_t i = 0; i < 0xFFFF; ++i) {
        char c = static_cast<char>(m.ReadByte(r.DS, static_cast<uint16_t>(r.DX + i)));
        if (c == '$') break;
        text += c;
      }
      Output(text);
      r.AL = '$';
      return dos_.Complete(r);
    }
    case 0x0A: {  // buffered line input into DS:DX
      uint8_t capacity = m.ReadByte(r.DS, r.DX);
      line_.clear();
      if (capacity == 0) return dos_.Complete(r);
      return ReadLine(capacity, [this, &m, r] {
        m.WriteByte(r.DS, static_cast<uint16_t>(r.DX + 1), static_cast<uint8_t>(line_.size()));
        std::string stored = line_ + '\r';
        m.WriteBlock(r.DS, static_cast<uint16_t>(r.DX + 2), stored.data(), stored.size());
        dos_.Complete(r);
      });
    }
    case 0x0B: {  // input status
      if (pendingScan_ != 0) {
        r.AL = 0xFF;
        return dos_.Complete(r);
      }
      return Poll([this, r](bool available, uint8_t) mutable {
        r.AL = available ? 0xFF : 0x00;
        dos_.Complete(r);
      });
    }
    case 0x0C: {  // empty the type-ahead buffer, then function AL
      m.WriteWord(BdaSegment, BdaKeyBufferHead, m.ReadWord(BdaSegment, BdaKeyBufferTail));
      pendingScan_ = 0;
      breakPending_ = false;
      uint8_t next = r.AL;
      if (next != 0x01 && next != 0x06 && next != 0x07 && next != 0x08 && next != 0x0A) {
        r.AL = 0;  // no input function named: only the flush
        return dos_.Complete(r);
      }
      r.AH = next;
      return Serve(r);
    }
    default:
      dos_.Unsupported(r);
      r.AL = 0;
      dos_.Complete(r);
  }
}

void DosConsoleIo::ReadDevice(Registers r) {
  auto deliver = [this](Registers r) {
    uint16_t count = static_cast<uint16_t>(std::min<size_t>(r.CX, deviceRest_.size()));
    dos_.Pc().WriteBlock(r.DS, r.DX, deviceRest_.data(), count);
    deviceRest_.erase(0, count);
    r.AX = count;
    dos_.Succeed(r);
  };
  if (!deviceRest_.empty() || r.CX == 0) return deliver(r);
  line_.clear();
  ReadLine(128, [this, r, deliver] {
    Echo('\n');
    deviceRest_ = line_ + "\r\n";
    deliver(r);
  });
}

}  // namespace testbed
