// The three hotkeys of the resident VUZ-TSR.COM, typed as a person types
// them (both Shift keys held, then L, C or U), with their signals on the
// speaker timeline.
#include <cstdio>

#include "resident_logger.h"

namespace testbed {
namespace {

// A tone of a signal, or a pause (Hz 0), as the signal is written down.
struct Note {
  uint16_t Hz;
  uint16_t Ms;
};

std::vector<Note> Steps(int first, int last) {
  std::vector<Note> notes;
  for (int k = first;; k += first < last ? 1 : -1) {
    notes.push_back({static_cast<uint16_t>(k * 200), 30});
    if (k == last) break;
  }
  return notes;
}

std::vector<Note> ClearSweep() {
  std::vector<Note> notes;
  for (int pass = 0; pass != 2; ++pass) {
    notes.push_back({100, 100});
    for (int k = 10; k <= 20; ++k) notes.push_back({static_cast<uint16_t>(k * 100), 10});
  }
  return notes;
}

const std::vector<Note> Melody = {{400, 150}, {0, 50}, {400, 50}, {0, 50}, {550, 700}, {0, 50},
                                  {400, 150}, {0, 50}, {550, 50}, {0, 50}, {700, 700}};

class HotkeyActions : public ResidentLogger {
 public:
  // The key reached the program's keyboard buffer.
  bool KeyBuffered() {
    RegisterFrame regs{};
    regs.AX = 0x0100;
    machine.Interrupt(0x16, regs);
    return (regs.Flags & ZeroFlag) == 0;
  }

  // The tones since `from` are the signal: the divisors of its frequencies,
  // durations in the proportions of its milliseconds, pauses where it has
  // them and, when `silenced`, a silent speaker between tones; the speaker
  // silent at the end. The delay is calibrated against the timer tick
  // (55 ms), so a millisecond lasts about a 55th of the timer period.
  void ExpectSignal(size_t from, const std::vector<Note>& signal, bool silenced) {
    const std::vector<Tone> all = machine.Tones();
    std::vector<Tone> tones(all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end());
    std::vector<Note> sounds;
    for (const Note& n : signal)
      if (n.Hz != 0) sounds.push_back(n);
    ASSERT_EQ(tones.size(), sounds.size());
    double instructions = 0;
    double ms = 0;
    for (size_t i = 0; i != tones.size(); ++i) {
      instructions += static_cast<double>(tones[i].End - tones[i].Start);
      ms += sounds[i].Ms;
    }
    const double perMs = instructions / ms;
    const double period = 20000;  // the testbed's default timer period
    EXPECT_NEAR(perMs, period / 55, period / 55 * 0.15);
    size_t tone = 0;
    for (size_t i = 0; i != signal.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "note " << i << ": " << signal[i].Hz << " Hz " << signal[i].Ms << " ms");
      if (signal[i].Hz == 0) {
        const double gap = static_cast<double>(tones[tone].Start - tones[tone - 1].End);
        EXPECT_NEAR(gap, signal[i].Ms * perMs, signal[i].Ms * perMs * 0.03 + perMs);
        continue;
      }
      const Tone& t = tones[tone];
      EXPECT_EQ(t.Divisor, static_cast<uint16_t>(1193180 / signal[i].Hz));
      EXPECT_NEAR(static_cast<double>(t.End - t.Start), signal[i].Ms * perMs, signal[i].Ms * perMs * 0.03);
      const bool paused = i != 0 && signal[i - 1].Hz == 0;
      if (tone != 0 && !paused) {
        if (silenced) {
          EXPECT_GT(t.Start, tones[tone - 1].End);
          EXPECT_LT(static_cast<double>(t.Start - tones[tone - 1].End), perMs);
        } else {
          EXPECT_EQ(t.Start, tones[tone - 1].End);  // straight on, no silence between
        }
      }
      ++tone;
    }
    EXPECT_EQ(machine.Cpu().SpeakerRecorder().Port61() & 0x03, 0);
  }
};

TEST_F(HotkeyActions, LSwitchesLoggingOffWithFallingTonesAndOnAgainWithRisingTones) {
  Install();
  Mark();
  size_t from = machine.Tones().size();
  Hotkey(ScanL);
  EXPECT_EQ(Setting(VUZ_SETTING(LoggingOn)), 0);
  ExpectSignal(from, Steps(12, 2), true);
  EXPECT_FALSE(KeyBuffered());
  LoggedCall();  // not logged
  EXPECT_EQ(Added(), std::vector<std::string>{});

  from = machine.Tones().size();
  Hotkey(ScanL);
  EXPECT_EQ(Setting(VUZ_SETTING(LoggingOn)), 1);
  ExpectSignal(from, Steps(2, 12), true);
  EXPECT_FALSE(KeyBuffered());
  LoggedCall();
  EXPECT_EQ(Added(), expected::Lines(VersionLine));
  EXPECT_EQ(Byte("DispatchEnabled"), 1);
  ExpectNoViolations();
}

// Lines waiting for the file ask for the flush at every tick: that request
// must not take the place of a hotkey that waits to run.
TEST_F(HotkeyActions, HotkeyIsNotLostToTheFlushOfLinesThatWait) {
  Install();
  Mark();
  LoggedCall();  // a line in the buffer, not yet flushed
  Hotkey(ScanL);
  EXPECT_EQ(Setting(VUZ_SETTING(LoggingOn)), 0);
  EXPECT_EQ(Added(), expected::Lines(VersionLine));  // and the line reached the file
  LoggedCall();
  Hotkey(ScanL);  // a line waits while logging is off: nothing to flush, on again
  EXPECT_EQ(Setting(VUZ_SETTING(LoggingOn)), 1);
  ExpectNoViolations();
}

// A timer tick between the keyboard handler's STI and its end of interrupt,
// just after it requested the hotkey: the popup does not start with IRQ 1
// in service, and runs at a tick after it has ended.
TEST_F(HotkeyActions, HotkeyRequestedInTheKeyboardInterruptRunsOnlyAfterItsEnd) {
  Install();
  Mark();
  machine.SetTimerPeriod(0);
  machine.PressKey(ScanLeftShift);
  machine.PressKey(ScanRightShift);
  machine.Idle(1, 5000);
  machine.TypeKey(ScanL, 'L');
  Pic& pic = machine.Cpu().Interrupts();
  bool requested = false;
  for (int step = 0; step != 100000 && !requested; ++step) {
    machine.Continue(1);
    requested = Word("PopupTicker") != 0 && pic.InService(IrqKeyboard);
  }
  ASSERT_TRUE(requested);
  const uint64_t ticks = machine.TimerInterrupts();
  machine.SetTimerPeriod(1);  // a tick as soon as interrupts are enabled again
  bool claimedInService = false;
  bool tickInService = false;
  for (int step = 0; step != 20000 && pic.InService(IrqKeyboard); ++step) {
    machine.Continue(1);
    machine.SetTimerPeriod(0);
    tickInService = tickInService || machine.TimerInterrupts() != ticks;
    claimedInService = claimedInService || Byte("DispatchEnabled") == 0;
  }
  EXPECT_FALSE(pic.InService(IrqKeyboard));
  EXPECT_TRUE(tickInService);
  EXPECT_FALSE(claimedInService);
  EXPECT_NE(Word("PopupTicker"), 0);  // still pending
  machine.ReleaseKey(ScanRightShift);
  machine.ReleaseKey(ScanLeftShift);
  machine.SetTimerPeriod(20000);
  machine.Idle(3);
  EXPECT_EQ(Setting(VUZ_SETTING(LoggingOn)), 0);
  EXPECT_EQ(Byte("DispatchEnabled"), 1);
  EXPECT_FALSE(KeyBuffered());
  ExpectNoViolations();
}

TEST_F(HotkeyActions, LWithSoundOffTogglesLoggingSilently) {
  Install();
  Command(29, 0);
  Log();
  const size_t events = Sounds();
  Hotkey(ScanL);
  EXPECT_EQ(Setting(VUZ_SETTING(LoggingOn)), 0);
  Hotkey(ScanL);
  EXPECT_EQ(Setting(VUZ_SETTING(LoggingOn)), 1);
  EXPECT_EQ(Sounds(), events);
  EXPECT_EQ(Setting(VUZ_SETTING(SoundOn)), 0);
  EXPECT_FALSE(KeyBuffered());
  ExpectNoViolations();
}

class WithAndWithoutSound : public HotkeyActions, public ::testing::WithParamInterface<bool> {};

TEST_P(WithAndWithoutSound, CEmptiesTheLogFileAndStartsANewHeading) {
  Install();
  Command(29, GetParam() ? 1 : 0);
  const std::string heading = Log();
  LoggedCall();
  ASSERT_EQ(Log(), heading + VersionLine);
  const size_t from = machine.Tones().size();
  const size_t events = Sounds();
  Hotkey(ScanC, 1);
  EXPECT_EQ(machine.ReadFile(LogName), "");  // the new heading is not written yet
  EXPECT_EQ(Log(), heading);
  if (GetParam()) {
    ExpectSignal(from, ClearSweep(), false);
  } else {
    EXPECT_EQ(Sounds(), events);
  }
  EXPECT_FALSE(KeyBuffered());
  LoggedCall();
  EXPECT_EQ(Log(), heading + VersionLine);
  ExpectNoViolations();
}

TEST_P(WithAndWithoutSound, URemovesTheCopyAndGivesEveryVectorAndTheMemoryBack) {
  Install();
  Command(29, GetParam() ? 1 : 0);
  const std::string log = Log();
  const size_t from = machine.Tones().size();
  const size_t events = Sounds();
  Hotkey(ScanU);
  ExpectRemoved();
  EXPECT_EQ(Setting(VUZ_SETTING(LoggingOn)), 0);
  EXPECT_EQ(NextFree(), 1);
  if (GetParam()) {
    ExpectSignal(from, Melody, true);
  } else {
    EXPECT_EQ(Sounds(), events);
  }
  EXPECT_FALSE(KeyBuffered());
  EXPECT_EQ(machine.CurrentPsp(), machine.ForegroundPsp());
  LoggedCall();
  EXPECT_EQ(Log(10), log);
  ExpectNoViolations();
}

INSTANTIATE_TEST_SUITE_P(Sound, WithAndWithoutSound, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "On" : "Off"; });

TEST_F(HotkeyActions, CGivesNoSweepWhenTheLogFileCannotBeEmptied) {
  Install();
  const std::string heading = Log();
  machine.WriteFile(LogName, heading, AttrReadOnly);
  const size_t events = Sounds();
  Hotkey(ScanC);
  EXPECT_EQ(Sounds(), events);
  EXPECT_EQ(machine.ReadFile(LogName), heading);
  // The new heading went into the buffer all the same; the flush could not
  // write its three lines (the empty one after them is no log line), and
  // says so once the file can be written again.
  machine.WriteFile(LogName, heading, AttrArchive);
  LoggedCall();
  EXPECT_EQ(Log(), heading + Notice("< log file write failed - missed 3 lines >") + VersionLine);
  ExpectNoViolations();
}

// The deepest use of the hotkey stack, by the three hotkeys and by the
// command entry, which runs on the same stack.
TEST_F(HotkeyActions, HotkeyStackHoldsEveryHotkeyAndCommand) {
  Install();
  const std::optional<StackArea> stack = machine.PaintStack("HotkeyStack");
  ASSERT_TRUE(stack.has_value());
  ASSERT_EQ(stack->Size, 1712);
  Log();
  Hotkey(ScanL);
  Hotkey(ScanL);
  Command(2, 1);
  Command(6, 1);
  LoggedCall();
  Log();
  Hotkey(ScanC);
  Log();
  Command(11);
  TextCommand(19, "", 0x3D);
  TextCommand(8, "C:\\LOG.TXT");
  const size_t flushed = Log().size();
  machine.SetTimerPeriod(0);  // no tick flushes the line: the unload writes it
  LoggedCall();
  TypeWithBothShifts(machine, ScanU);
  RegisterFrame wait{};  // a program waiting for a key: the popup runs from there
  EXPECT_EQ(machine.Interrupt(0x16, wait, 3000000).End, Ending::LimitReached);
  ExpectRemoved();
  EXPECT_NE(machine.ReadFile(LogName)->find("Get DOS Version", flushed), std::string::npos);
  const uint16_t used = machine.StackHighWater(*stack);
  std::printf("HotkeyStack high-water mark: %u of %u bytes\n", used, stack->Size);
  RecordProperty("HotkeyStackHighWater", used);
  EXPECT_GT(used, 0);
  EXPECT_LT(used, stack->Size);
  ExpectNoViolations();
}

}  // namespace
}  // namespace testbed
