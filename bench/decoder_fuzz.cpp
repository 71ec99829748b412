// Random register frames and caller memory for every DOS function number,
// through AppendInformation and through LogDosCall (the previous DOS handler
// answering with random registers). Checks that every text is cut cleanly at
// the line's capacity and gives the same text again, that no stored line is
// longer than 99 characters, that only the segments the frame (sent or
// returned) and the disk transfer area point into are read, that DOS is asked
// for the extended error only after a failed call and first, for the DTA only
// after a successful one, each at most once, that the call is performed once
// and its results handed back, and that a dropped failed call leaves the
// buffer alone. Built with the sanitizers of the host build.
//
//   decoder_fuzz [frames [seed]]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "capture/log_line.h"
#include "capture/resident_settings.h"
#include "decode/information.h"
#include "capture/log_dos_call.h"
#include "platform/host/host_machine.h"
#include "resident/vector_slots.h"

namespace {

struct Random {
  uint64_t State;
  uint64_t Next() {
    State ^= State >> 12;
    State ^= State << 25;
    State ^= State >> 27;
    return State * 2685821657736338717ull;
  }
  uint16_t Word() { return static_cast<uint16_t>(Next() >> 32); }
  bool OneIn(unsigned n) { return Next() % n == 0; }
};

// Registers drawn so that the values the texts branch on turn up often.
uint16_t RandomRegister(Random& random) {
  switch (random.Next() % 8) {
    case 0:
      return 0;
    case 1:
      return 0xFFFF;
    case 2:
      return static_cast<uint16_t>(random.Next() % 20);
    case 3:
      return static_cast<uint16_t>(0xFF00 | (random.Next() % 3 == 0 ? 0xFF : random.Next() % 20));
    default:
      return random.Word();
  }
}

RegisterFrame RandomFrame(Random& random) {
  RegisterFrame frame{};
  frame.BP = random.Word();
  frame.ES = RandomRegister(random);
  frame.DS = RandomRegister(random);
  frame.DI = random.Word();
  frame.SI = random.Word();
  frame.DX = RandomRegister(random);
  frame.CX = RandomRegister(random);
  frame.BX = RandomRegister(random);
  frame.AX = RandomRegister(random);
  frame.IP = random.Word();
  frame.CS = random.Word();
  frame.Flags = random.Word();
  return frame;
}

// 64 bytes at `at` as a caller might leave them: texts with NUL and CR ends
// here and there (a byte below `ends` becomes one), FCB flag bytes, anything.
void Scatter(Random& random, FarPtr at, uint8_t ends) {
  for (uint16_t i = 0; i != 64; i += 8) {
    uint64_t bytes = random.Next();
    for (uint16_t k = 0; k != 8; ++k, bytes >>= 8) {
      uint8_t byte = static_cast<uint8_t>(bytes);
      if (byte < ends) byte = (byte & 1) ? '\r' : 0;
      Host.At(FarAdvance(at, static_cast<uint16_t>(i + k))) = byte;
    }
  }
  if (random.OneIn(4)) Host.At(at) = 0xFF;
}

[[noreturn]] void Fail(const std::string& what, uint64_t frame, const RegisterFrame& sent,
                       const RegisterFrame& returned) {
  std::fprintf(stderr,
               "decoder_fuzz: frame %llu, function %02Xh: %s\n"
               "  sent     AX=%04X BX=%04X CX=%04X DX=%04X SI=%04X DI=%04X DS=%04X ES=%04X\n"
               "  returned AX=%04X BX=%04X CX=%04X DX=%04X SI=%04X DI=%04X DS=%04X ES=%04X Flags=%04X\n",
               static_cast<unsigned long long>(frame), sent.AH, what.c_str(), sent.AX, sent.BX, sent.CX, sent.DX,
               sent.SI, sent.DI, sent.DS, sent.ES, returned.AX, returned.BX, returned.CX, returned.DX, returned.SI,
               returned.DI, returned.DS, returned.ES, returned.Flags);
  std::exit(1);
}

std::string Text(const CountedText& text) { return std::string(text.Chars(), text.Length); }

}  // namespace

int main(int argc, char** argv) {
  const uint64_t frames = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 10000000;
  Random random{argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 0x5EED5EED5EEDull};
  if (random.State == 0) random.State = 1;

  Host.Reset();
  for (uint32_t i = 0; i != HostMachine::MemorySize; ++i) Host.Memory[i] = static_cast<uint8_t>(random.Next() >> 40);
  PreviousDosVector() = MakeFarPtr(0x0C00, 0x1234);

  RegisterFrame sent{};
  RegisterFrame returned{};
  FarPtr dta{};
  uint16_t extendedError = 0;
  std::vector<uint8_t> asked;  // DOS functions the logger asked for itself
  unsigned performed = 0;
  const char* readError = nullptr;
  uint64_t frame = 0;

  Host.Interrupt = [&](uint8_t intNo, RegisterFrame& regs) {
    if (intNo != 0x21) Fail("interrupt other than 21h asked", frame, sent, returned);
    asked.push_back(regs.AH);
    if (regs.AH == 0x59) {
      if (regs.BX != 0) Fail("59h asked with BX other than 0", frame, sent, returned);
      regs.AX = extendedError;
    } else if (regs.AH == 0x2F) {
      regs.ES = dta.Segment;
      regs.BX = dta.Offset;
    } else if (regs.AH == 0x2C) {
      regs.CX = 0x0905;
      regs.DX = 0x074B;
    } else if (regs.AH == 0x2A) {
      regs.AL = 4;
      regs.CX = 1991;
      regs.DX = 0x0704;
    }
  };
  Host.FarCall = [&](FarPtr handler, RegisterFrame& regs) {
    if (handler.Segment != 0x0C00 || handler.Offset != 0x1234)
      Fail("not the previous handler called", frame, sent, returned);
    ++performed;
    regs = returned;
  };
  Host.ReadCheck = [&](FarPtr at) {
    const uint16_t s = at.Segment;
    if (s != sent.DS && s != sent.ES && s != returned.DS && s != returned.ES && s != dta.Segment)
      readError = "read outside the caller's segments";
  };

  // Checks what the logger asked of DOS for one call: the extended error
  // only after a failed call and before anything else, the DTA only after a
  // successful one (the FCB searches 11h and 12h, which report in AL and
  // leave the carry flag as sent, whatever it is), each once at most; the
  // clock only from AppendLogLine.
  auto checkAsked = [&](bool failed, bool clockAllowed) {
    unsigned errors = 0, dtas = 0;
    for (size_t i = 0; i != asked.size(); ++i) {
      const uint8_t function = asked[i];
      if (function == 0x59) {
        ++errors;
        if (!failed || i != 0) Fail("59h not right after a failed call", frame, sent, returned);
      } else if (function == 0x2F) {
        ++dtas;
        if (failed && sent.AH != 0x11 && sent.AH != 0x12) Fail("2Fh after a failed call", frame, sent, returned);
      } else if (!clockAllowed || (function != 0x2C && function != 0x2A)) {
        Fail("DOS asked for function " + std::to_string(function), frame, sent, returned);
      }
    }
    if (errors > 1 || dtas > 1) Fail("a query asked twice", frame, sent, returned);
  };

  uint64_t texts = 0;
  uint64_t stored = 0;
  const auto start = std::chrono::steady_clock::now();
  for (frame = 0; frame != frames; ++frame) {
    sent = RandomFrame(random);
    sent.AH = static_cast<uint8_t>(frame);  // every function number in turn
    returned = RandomFrame(random);
    if (random.OneIn(2)) {  // DOS leaves most registers as they were
      returned.DS = sent.DS;
      returned.ES = sent.ES;
      returned.DX = sent.DX;
      returned.CX = sent.CX;
    }
    returned.IP = sent.IP;
    returned.CS = sent.CS;
    returned.Flags = static_cast<uint16_t>((sent.Flags & 0xFF00) | (returned.Flags & 0x00FF));
    const bool failed = (returned.Flags & CarryFlag) != 0;
    dta = MakeFarPtr(RandomRegister(random), random.Word());
    extendedError = RandomRegister(random);
    const uint8_t ends = random.OneIn(2) ? 16 : 1;
    for (FarPtr at : {MakeFarPtr(sent.DS, sent.DX), MakeFarPtr(sent.DS, sent.SI), MakeFarPtr(sent.ES, sent.DI),
                      MakeFarPtr(returned.DS, returned.DX), MakeFarPtr(returned.DS, returned.BX), dta})
      Scatter(random, at, ends);

    // The whole text, then the same after a prefix in a line of 99.
    asked.clear();
    readError = nullptr;
    FixedText<255> whole;
    AppendInformation(sent, returned, whole);
    if (readError != nullptr) Fail(readError, frame, sent, returned);
    if (whole.Length == whole.Capacity) Fail("text reaches 255 characters", frame, sent, returned);
    checkAsked(failed, false);
    asked.clear();
    const uint8_t prefix = static_cast<uint8_t>(random.Next() % 100);
    FixedText<MaxLineLength> line;
    AppendRepeated(line, '.', prefix);
    AppendInformation(sent, returned, line);
    const std::string expected = (std::string(prefix, '.') + Text(whole)).substr(0, MaxLineLength);
    if (Text(line) != expected) Fail("cut text differs: \"" + Text(line) + "\"", frame, sent, returned);
    if (readError != nullptr) Fail(readError, frame, sent, returned);
    ++texts;

    // The whole logger.
    ResidentSettings.FailedCallLogging = random.OneIn(2);
    ResidentSettings.ShowTime = random.OneIn(4);
    ResidentSettings.ShowDate = random.OneIn(4);
    ResidentSettings.ShowInterruptNumber = !random.OneIn(4);
    ResidentSettings.ShowFunctionNumber = !random.OneIn(4);
    ResidentSettings.RepeatLimit = static_cast<uint16_t>(random.Next() % 4);
    if (LogBuffer.NextFree > 3500 || random.OneIn(64)) EmptyLogBuffer();  // a flush
    const uint16_t before = LogBuffer.NextFree;
    const std::string previousLine = Text(FoldState.PreviousLine);
    const uint32_t repeatCount = FoldState.RepeatCount;
    const uint32_t missedCount = FoldState.MissedCount;
    asked.clear();
    performed = 0;
    RegisterFrame callerFrame = sent;
    LogDosCall(callerFrame);
    if (readError != nullptr) Fail(readError, frame, sent, returned);
    if (performed != 1) Fail("call performed " + std::to_string(performed) + " times", frame, sent, returned);
    if (std::memcmp(&callerFrame, &returned, sizeof returned) != 0)
      Fail("caller's frame not as returned", frame, sent, returned);
    if (failed && !ResidentSettings.FailedCallLogging) {
      if (LogBuffer.NextFree != before || !asked.empty() || FoldState.RepeatCount != repeatCount ||
          FoldState.MissedCount != missedCount || Text(FoldState.PreviousLine) != previousLine)
        Fail("a dropped call changed the log", frame, sent, returned);
      continue;
    }
    checkAsked(failed, true);
    // Every line stored since: at most 99 characters before its CR LF.
    unsigned length = 0;
    for (uint16_t i = before - 1; i + 1 < LogBuffer.NextFree; ++i) {
      if (LogBuffer.Text[i] == '\r' && LogBuffer.Text[i + 1] == '\n') {
        if (length > MaxLineLength) Fail("stored line of " + std::to_string(length), frame, sent, returned);
        length = 0;
        ++i;
        ++stored;
      } else {
        ++length;
      }
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("decoder_fuzz: %llu frames (%llu texts, %llu lines stored) in %.1f s, no fault\n",
              static_cast<unsigned long long>(frames), static_cast<unsigned long long>(texts),
              static_cast<unsigned long long>(stored), seconds);
  return 0;
}
