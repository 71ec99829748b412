// DOS console functions 01h-0Ch and reading the CON device through a handle.
// Keyboard input goes through INT 16h in guest code; a waiting read issues
// INT 28h between its polls, with InDOS raised, as a real DOS does.
#pragma once
#include <stdint.h>

#include <functional>
#include <string>

#include "testbed/registers.h"

namespace testbed {

class DosKernel;

class DosConsoleIo {
 public:
  explicit DosConsoleIo(DosKernel& dos) : dos_(dos) {}

  void Function(Registers r);  // AH = 01h ... 0Ch
  void ReadDevice(Registers r);  // function 3Fh on CON: a line, CR LF, up to CX bytes
  // DOS's check for a waiting Ctrl-C: when the next key is ^C, it is taken
  // and INT 23h issued (DosKernel::ControlC); otherwise `then` goes on with
  // the registers as they were.
  void CheckBreak(std::function<void()> then);
  // DOS's INT 1Bh: after a Ctrl-Break the next key the console takes is ^C.
  void BreakPressed() {
    breakPending_ = true;
    pendingScan_ = 0;
  }

 private:
  void Serve(Registers r);  // the function itself, once no Ctrl-C waits
  // Waits for a key, issuing INT 28h while none is there; `then` gets the
  // character (an extended key gives 0, then its scan code at the next read).
  void WaitKey(bool checkBreak, std::function<void(uint8_t)> then);
  // Looks for a key without waiting; takes it if there is one.
  void PeekKey(std::function<void(bool available, uint8_t c)> then);
  void TakeKey(bool checkBreak, std::function<void(uint8_t)> then);
  // INT 16h AH = 01h, passing over (and taking) the 0000h word the BIOS
  // stores for Ctrl-Break.
  void Poll(std::function<void(bool available, uint8_t c)> then);
  bool TakeBreak();  // whether a Ctrl-Break was waiting; it is not any more
  // Reads a line with echo and editing into line_ until CR.
  void ReadLine(uint8_t capacity, std::function<void()> then);
  void Echo(uint8_t c);
  void Output(const std::string& text);

  DosKernel& dos_;
  uint8_t pendingScan_ = 0;
  bool breakPending_ = false;  // Ctrl-Break pressed, its ^C not taken yet
  std::string line_;        // a line being typed
  std::string deviceRest_;  // what a handle read from CON has not taken yet
};

}  // namespace testbed
