// Performing and logging one DOS call: the previous DOS handler is played by
// Host.FarCall, the logger's own requests and the clock by Host.Interrupt.
#include "capture/log_dos_call.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "capture/log_line.h"
#include "cases/case_runner.h"
#include "decode/function_names.h"
#include "decode/value_format.h"
#include "resident/vector_slots.h"
#include "test_support.h"

namespace {

const FarPtr DosHandler = MakeFarPtr(0x0C00, 0x1234);
constexpr uint8_t Performed = 0;  // in Events: the logged call itself

class LogDosCallTest : public ResidentTest {
 protected:
  void SetUp() override {
    ResidentTest::SetUp();
    PreviousDosVector() = DosHandler;
    Host.FarCall = [this](FarPtr handler, RegisterFrame& regs) {
      EXPECT_EQ(handler.Segment, DosHandler.Segment);
      EXPECT_EQ(handler.Offset, DosHandler.Offset);
      Events.push_back(Performed);
      regs = Answer;
      if (DuringCall) DuringCall();
    };
    Host.Interrupt = [this](uint8_t intNo, RegisterFrame& regs) {
      EXPECT_EQ(intNo, 0x21);
      Events.push_back(regs.AH);
      if (regs.AH == 0x59) {
        EXPECT_EQ(regs.BX, 0);
      }
      AnswerTestClock(intNo, regs);
    };
    std::memset(LogBuffer.Text, BufferCanary, sizeof LogBuffer.Text);
    LogBuffer.NextFree = 1;
    ClearText(FoldState.PreviousLine);
    AppendText(FoldState.PreviousLine, "earlier line");
    FoldState.RepeatCount = 2;
    FoldState.MissedCount = 0;
  }

  void TearDown() override {
    PreviousDosVector() = FarPtr{0, 0};
    ResidentTest::TearDown();
  }

  // Logs the call of the case's sent registers, the handler answering with
  // its returned ones.
  RegisterFrame Log(const InformationCase& c) {
    PrepareInformationCase(c);
    RegisterFrame frame = CallFrame(c);
    Answer = ReturnedFrame(c);
    Answer.IP = frame.IP;
    Answer.CS = frame.CS;
    Answer.Flags = static_cast<uint16_t>(0x7200 | c.Returned.Carry);
    LogDosCall(frame);
    return frame;
  }

  std::string Stored() const { return std::string(LogBuffer.Text, LogBuffer.NextFree - 1); }

  RegisterFrame Answer{};
  std::function<void()> DuringCall;  // what DOS does to the caller's memory
  std::vector<uint8_t> Events;
};

bool SameFrame(const RegisterFrame& a, const RegisterFrame& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

const InformationCase OpenDone = {{0x3D02, 0, 0, 0x0100, 0, 0, Caller}, {0x0005, 0, 0, 0x0100, Caller}, 0, {PathImage}};
const InformationCase OpenFailed = {{0x3D02, 0, 0, 0x0100, 0, 0, Caller}, {0x0002, 0, 0, 0x0100, Caller, 0, CF},
                                    2, {PathImage}};

TEST_F(LogDosCallTest, StoresTheLineAndHandsBackWhatDosReturned) {
  const RegisterFrame frame = Log(OpenDone);
  EXPECT_EQ(Stored(), " $21 $3D Open (Read/Write)   C:\\DOS\\X.TXT -> Handle 5\r\n");
  EXPECT_EQ(Events, std::vector<uint8_t>{Performed});
  EXPECT_TRUE(SameFrame(frame, Answer));  // In# $21 and Fn# $3D in the line above
}

TEST_F(LogDosCallTest, ShowsWhatWasSentEvenWhenDosChangedTheRegisters) {
  const InformationCase read = {{0x3F00, 5, 512, 0x0100, 0, 0, Caller}, {100, 0x9999, 0x7777, 0x5555, 0x4444}};
  Log(read);
  EXPECT_EQ(Stored(), " $21 $3F Read File           Handle 5, 512 bytes ->  read 100 bytes (partial read)\r\n");
}

// The caller's memory is read after the call: a buffer shows what DOS put
// into it.
TEST_F(LogDosCallTest, ReadsTheCallersMemoryAsDosLeftIt) {
  const InformationCase directory = {{0x4700, 0, 0, 0x0003, 0x0300, 0, Caller}, {0x0100, 0, 0, 0x0003, Caller}, 0,
                                     {DirectoryImage}};
  DuringCall = [] {
    for (uint8_t i = 0; i != 6; ++i) PokeByte(MakeFarPtr(Caller, static_cast<uint16_t>(0x0300 + i)), "games"[i]);
  };
  Log(directory);
  EXPECT_EQ(Stored(), " $21 $47 Get Current Dir     Drive 3 -> GAMES\r\n");
}

TEST_F(LogDosCallTest, AddsTimeAndDateAfterTheCall) {
  ResidentSettings.ShowTime = 1;
  ResidentSettings.ShowDate = 1;
  const InformationCase date = {{0x2A00}, {0x2A01, 0, 1991, 0x0C05}};
  Log(date);
  EXPECT_EQ(Stored(), " $21 $2A Get System Date     -> Mon Dec 05/91              09:05:07.75 07/04/91\r\n");
  EXPECT_EQ(Events, (std::vector<uint8_t>{Performed, 0x2C, 0x2A}));
}

TEST_F(LogDosCallTest, DropsAFailedCallUnlessFailedCallsAreLogged) {
  const RegisterFrame frame = Log(OpenFailed);
  EXPECT_EQ(LogBuffer.NextFree, 1);
  EXPECT_EQ(LogBuffer.Text[0], BufferCanary);
  EXPECT_EQ(ToString(FoldState.PreviousLine), "earlier line");
  EXPECT_EQ(FoldState.RepeatCount, 2);
  EXPECT_EQ(FoldState.MissedCount, 0);
  EXPECT_EQ(Events, std::vector<uint8_t>{Performed}) << "nothing asked of DOS for a dropped line";
  EXPECT_TRUE(SameFrame(frame, Answer));
}

TEST_F(LogDosCallTest, MarksAFailedCallInTheNinthCharacter) {
  ResidentSettings.FailedCallLogging = 1;
  const RegisterFrame frame = Log(OpenFailed);
  EXPECT_EQ(Stored(), " $21 $3D Open (Re*d/Write)   C:\\DOS\\X.TXT -> Error 2\r\n");
  EXPECT_EQ(Events, (std::vector<uint8_t>{Performed, 0x59})) << "the extended error right after the call";
  EXPECT_TRUE(SameFrame(frame, Answer));

  // A name of nine characters loses its last one.
  const InformationCase read = {{0x3F00, 7, 512}, {0x0006, 7, 512, 0, 0, 0, CF}, 6};
  LogBuffer.NextFree = 1;
  Log(read);
  EXPECT_EQ(Stored(), " $21 $3F Read Fil*           Handle 7, 512 bytes -> Error 6\r\n");
  const InformationCase seek = {{0x4203, 5}, {0x0001, 5, 0, 0, 0, 0, CF}, 1};
  LogBuffer.NextFree = 1;
  Log(seek);
  EXPECT_EQ(Stored(), " $21 $42 Unkwn DO* Fnc$42,03 Handle 5, 0 bytes -> to byte 1???\r\n");
}

TEST_F(LogDosCallTest, AsksForTheDiskTransferAreaAfterASuccessfulSearch) {
  const InformationCase found = {{0x4E00, 0, 0x0010, 0x0100, 0, 0, Caller}, {0, 0, 0x0010, 0x0100, Caller}, 0,
                                 {PathImage, DtaFoundImage}};
  Log(found);
  EXPECT_EQ(Stored(), " $21 $4E Find First File     [    D ] C:\\DOS\\X.TXT -> README.TXT\r\n");
  EXPECT_EQ(Events, (std::vector<uint8_t>{Performed, 0x2F}));
}

TEST_F(LogDosCallTest, CutsTheLineAt99Characters) {
  const InformationCase rename = {{0x5600, 0, 0, 0x0100, 0, 0x0100, Caller, Caller}, {0x5600, 0, 0, 0x0100, Caller,
                                  Caller}, 0, {LongPathImage}};
  Log(rename);
  const std::string letters = "ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJ";
  EXPECT_EQ(Stored(), " $21 $56 Rename File         " + letters + "\r\n");
  EXPECT_EQ(Stored().size(), 99u + 2u);
}

// Every case of the Information table through the whole logger: the
// function's name fitted to 20 characters, the failure mark, the text.
TEST_F(LogDosCallTest, LogsEveryInformationCaseWithItsName) {
  ResidentSettings.FailedCallLogging = 1;
  ResidentSettings.ShowInterruptNumber = 0;
  ResidentSettings.ShowFunctionNumber = 0;
  ResidentSettings.RepeatLimit = 0;
  for (const InformationCase& c : InformationCases) {
    LogBuffer.NextFree = 1;
    Events.clear();
    const RegisterFrame frame = Log(c);
    FixedText<99> name;
    FunctionName(name, c.Sent.AX >> 8, c.Sent.AX & 0xFF);
    FitToWidth(name, 20);
    std::string line = ToString(name) + c.Expected;
    if (c.Returned.Carry) line[8] = '*';
    EXPECT_EQ(Stored(), (" " + line).substr(0, 99) + "\r\n") << c.Expected;
    EXPECT_EQ(Events.front(), Performed);
    EXPECT_EQ(std::count(Events.begin(), Events.end(), Performed), 1);
    EXPECT_TRUE(SameFrame(frame, Answer)) << c.Expected;
  }
}

}  // namespace
