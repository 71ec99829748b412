// Helpers of the native tests: texts as strings, the platform stand-ins reset.
#pragma once
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "cases/decoder_cases.h"
#include "cases/format_cases.h"
#include "cases/information_cases.h"
#include "cases/log_line_cases.h"
#include "cases/name_cases.h"

#include "capture/resident_settings.h"
#include "decode/counted_text.h"
#include "platform/host/host_machine.h"
#include "test_clock.h"

inline std::string ToString(const CountedText& text) { return std::string(text.Chars(), text.Length); }

// Settings at their start values and the test clock answering DOS on a
// fresh host machine; both put back afterwards.
class ResidentTest : public testing::Test {
 protected:
  void SetUp() override {
    ResidentSettings = ResidentSettingsRecord{};
    Host.Reset();
    Host.Interrupt = AnswerTestClock;
  }
  void TearDown() override {
    ResidentSettings = ResidentSettingsRecord{};
    Host.Reset();
  }
};

// With Host.Interrupt = RecordAndAnswer: AH of every interrupt issued (the
// code under test asks only INT 21h), each answered as AnswerTestClock does.
inline std::vector<uint8_t> DosFunctionsAsked;
inline void RecordAndAnswer(uint8_t intNo, RegisterFrame& regs) {
  DosFunctionsAsked.push_back(regs.AH);
  AnswerTestClock(intNo, regs);
}

// Failing table cases are shown by what they expect, unprintable bytes as \xHH.
void PrintExpected(const char* expected, std::ostream* os);

inline void PrintTo(const FormatCase& c, std::ostream* os) { PrintExpected(c.Expected, os); }
inline void PrintTo(const NameCase& c, std::ostream* os) { PrintExpected(c.Expected, os); }
inline void PrintTo(const ValueCase& c, std::ostream* os) { PrintExpected(c.Expected, os); }
inline void PrintTo(const MemoryCase& c, std::ostream* os) { PrintExpected(c.Expected, os); }
inline void PrintTo(const LogScenario& c, std::ostream* os) { PrintExpected(c.Expected, os); }
inline void PrintTo(const InformationCase& c, std::ostream* os) { PrintExpected(c.Expected, os); }
