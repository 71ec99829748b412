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
#include "resident/vector_slots.h"
#include "test_support.h"

namespace {

// A fixture plays both sides of a DOS call, so that the logger can be run on a register frame and
// its results compared. Log prepares a case, builds the caller's frame and the handler's Answer,
// and runs LogDosCall. The fake handler then copies Answer into the frame, and requests made by
// the logger itself arrive at the fake interrupt. Both fakes write to Events, which shows their
// order, while the stored line is read back from LogBuffer. Settings and DuringCall have to be set
// before Log, which makes the call at once.
const FarPtr DosHandler = MakeFarPtr(0x0C00, 0x1234);
// Shares the list with the AH values of the logger's own requests; the ones expected here, 2Ah,
// 2Ch, 2Fh and 59h, cannot be mistaken for 0.
constexpr uint8_t Performed = 0;  // in Events: the logged call itself

class LogDosCallTest : public ResidentTest {
 protected:
  void SetUp() override {
    // Has to come first: it resets the host machine and installs the plain test clock as
    // Host.Interrupt, which would undo the two hooks set below.
    ResidentTest::SetUp();
    PreviousDosVector() = DosHandler;
    Host.FarCall = [this](FarPtr handler, RegisterFrame& regs) {
      EXPECT_EQ(handler.Segment, DosHandler.Segment);
      EXPECT_EQ(handler.Offset, DosHandler.Offset);
      Events.push_back(Performed);
      // The whole frame is replaced, IP, CS and flags included, which is why Log copies the
      // caller's IP and CS into Answer.
      regs = Answer;
      // Runs after the call is recorded but before the logger gets control back, so its changes to
      // memory count as made by DOS.
      if (DuringCall) DuringCall();
    };
    Host.Interrupt = [this](uint8_t intNo, RegisterFrame& regs) {
      EXPECT_EQ(intNo, 0x21);
      // Recorded before the answer is given, because the answer to 59h overwrites AX and with it
      // the function number.
      Events.push_back(regs.AH);
      if (regs.AH == 0x59) {
        EXPECT_EQ(regs.BX, 0);
      }
      AnswerTestClock(intNo, regs);
    };
    // With every byte set to the canary, a test can tell a buffer that was never written from one
    // where only NextFree was put back.
    std::memset(LogBuffer.Text, BufferCanary, sizeof LogBuffer.Text);
    LogBuffer.NextFree = 1;
    // The previous line matches no line logged here, so none counts as its repeat. The text and
    // the count of 2 also let the dropped-call test see that the fold state was left alone.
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
    // The case is prepared before the call, since the logger reads the caller's memory while it
    // builds the line.
    PrepareInformationCase(c);
    RegisterFrame frame = CallFrame(c);
    Answer = ReturnedFrame(c);
    Answer.IP = frame.IP;
    Answer.CS = frame.CS;
    // The carry flag tells the logger whether the call failed. The fixed upper bits keep the word
    // nonzero after a success too (0x7200), so flags that were cleared on the way back show up in
    // SameFrame.
    Answer.Flags = static_cast<uint16_t>(0x7200 | c.Returned.Carry);
    LogDosCall(frame);
    return frame;
  }

  // NextFree is the 1-based position of the next character: 1 means an empty buffer, and 56 would
  // mean 55 stored characters, CR LF included.
  std::string Stored() const { return std::string(LogBuffer.Text, LogBuffer.NextFree - 1); }

  RegisterFrame Answer{};
  std::function<void()> DuringCall;  // what DOS does to the caller's memory
  std::vector<uint8_t> Events;
};

// Compares all bytes of the frames, so a change to any register, to IP, CS or the flags makes them
// differ.
bool SameFrame(const RegisterFrame& a, const RegisterFrame& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// AX 3D02h is function 3Dh with access mode 2, shown as Read/Write; the 5 returned in AX is the
// new handle. OpenFailed sends the same registers but comes back with CF set.
const InformationCase OpenDone = {{0x3D02, 0, 0, 0x0100, 0, 0, Caller}, {0x0005, 0, 0, 0x0100, Caller}, 0, {PathImage}};
const InformationCase OpenFailed = {{0x3D02, 0, 0, 0x0100, 0, 0, Caller}, {0x0002, 0, 0, 0x0100, Caller, 0, CF},
                                    2, {PathImage}};

TEST_F(LogDosCallTest, StoresTheLineAndHandsBackWhatDosReturned) {
  const RegisterFrame frame = Log(OpenDone);
  EXPECT_EQ(Stored(), " $21 $3D Open (Read/Write)   C:\\DOS\\X.TXT -> Handle 5\r\n");
  // A successful open with the clock columns off needs nothing more from DOS, so the call itself
  // is the only event.
  EXPECT_EQ(Events, std::vector<uint8_t>{Performed});
  EXPECT_TRUE(SameFrame(frame, Answer));  // In# $21 and Fn# $3D in the line above
}

TEST_F(LogDosCallTest, ShowsWhatWasSentEvenWhenDosChangedTheRegisters) {
  // The returned BX, CX, DX and DS are deliberately wrong. Handle 5 and 512 bytes must come from
  // the registers sent, and only the 100 from the returned AX; a line built from the returned BX
  // would show handle 39321. As 100 is less than 512, the read is marked partial.
  const InformationCase read = {{0x3F00, 5, 512, 0x0100, 0, 0, Caller}, {100, 0x9999, 0x7777, 0x5555, 0x4444}};
  Log(read);
  EXPECT_EQ(Stored(), " $21 $3F Read File           Handle 5, 512 bytes ->  read 100 bytes (partial read)\r\n");
}

// The caller's memory is read after the call: a buffer shows what DOS put
// into it.
TEST_F(LogDosCallTest, ReadsTheCallersMemoryAsDosLeftIt) {
  // Function 47h takes the drive in DL and the buffer in DS:SI, here drive 3 and Caller:0300h.
  const InformationCase directory = {{0x4700, 0, 0, 0x0003, 0x0300, 0, Caller}, {0x0100, 0, 0, 0x0003, Caller}, 0,
                                     {DirectoryImage}};
  DuringCall = [] {
    // Six bytes are written: the five letters and the terminating zero of the literal. The line
    // shows the name in capitals.
    for (uint8_t i = 0; i != 6; ++i) PokeByte(MakeFarPtr(Caller, static_cast<uint16_t>(0x0300 + i)), "games"[i]);
  };
  Log(directory);
  EXPECT_EQ(Stored(), " $21 $47 Get Current Dir     Drive 3 -> GAMES\r\n");
}

TEST_F(LogDosCallTest, AddsTimeAndDateAfterTheCall) {
  ResidentSettings.ShowTime = 1;
  ResidentSettings.ShowDate = 1;
  // The call's own answer, CX 1991, DX 0C05h and AL 1, gives Mon Dec 05/91. It differs from the
  // test clock's 07/04/91, so the text and the date column cannot be confused.
  const InformationCase date = {{0x2A00}, {0x2A01, 0, 1991, 0x0C05}};
  Log(date);
  EXPECT_EQ(Stored(), " $21 $2A Get System Date     -> Mon Dec 05/91              09:05:07.75 07/04/91\r\n");
  // The logged call is a 2Ah itself but appears as Performed; the 2Ah at the end is the request
  // for the date column, made after the one for the time.
  EXPECT_EQ(Events, (std::vector<uint8_t>{Performed, 0x2C, 0x2A}));
}

TEST_F(LogDosCallTest, DropsAFailedCallUnlessFailedCallsAreLogged) {
  const RegisterFrame frame = Log(OpenFailed);
  // A dropped call leaves no trace: no byte in the buffer, no change to the line that repeats are
  // compared with, and no count as a missed line. The caller still gets the full answer, carry
  // flag included.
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
  // The mark replaces a character instead of being inserted, so the columns behind it stay in
  // place: the ninth character of "Open (Read/Write)" is the a of Read.
  EXPECT_EQ(Stored(), " $21 $3D Open (Re*d/Write)   C:\\DOS\\X.TXT -> Error 2\r\n");
  // DOS keeps the extended error only until later calls change it, so it has to be fetched before
  // any other request.
  EXPECT_EQ(Events, (std::vector<uint8_t>{Performed, 0x59})) << "the extended error right after the call";
  EXPECT_TRUE(SameFrame(frame, Answer));

  // A name of nine characters loses its last one.
  const InformationCase read = {{0x3F00, 7, 512}, {0x0006, 7, 512, 0, 0, 0, CF}, 6};
  // Starting again at position 1 makes Stored return the new line alone; the fold state carries on
  // from the line before.
  LogBuffer.NextFree = 1;
  Log(read);
  EXPECT_EQ(Stored(), " $21 $3F Read Fil*           Handle 7, 512 bytes -> Error 6\r\n");
  // Origin 3 is not a known seek origin, so the name is the Unkwn form, whose ninth character is
  // the S of DOS. The text gives the returned position with question marks instead of an error
  // number.
  const InformationCase seek = {{0x4203, 5}, {0x0001, 5, 0, 0, 0, 0, CF}, 1};
  LogBuffer.NextFree = 1;
  Log(seek);
  EXPECT_EQ(Stored(), " $21 $42 Unkwn DO* Fnc$42,03 Handle 5, 0 bytes -> to byte 1???\r\n");
}

TEST_F(LogDosCallTest, AsksForTheDiskTransferAreaAfterASuccessfulSearch) {
  // Attribute 10h in CX is the directory bit, shown as the D in brackets. The name found is in the
  // disk transfer area and not in a register, hence the one 2Fh request after the call.
  const InformationCase found = {{0x4E00, 0, 0x0010, 0x0100, 0, 0, Caller}, {0, 0, 0x0010, 0x0100, Caller}, 0,
                                 {PathImage, DtaFoundImage}};
  Log(found);
  EXPECT_EQ(Stored(), " $21 $4E Find First File     [    D ] C:\\DOS\\X.TXT -> README.TXT\r\n");
  EXPECT_EQ(Events, (std::vector<uint8_t>{Performed, 0x2F}));
}

TEST_F(LogDosCallTest, CutsTheLineAt99Characters) {
  // DX and DI both point to the same long path. The space, the two number columns and the name
  // column take 29 characters, which leaves 70 for the text; the first path fills them and the
  // second name is cut off. CR LF comes on top of the 99.
  const InformationCase rename = {{0x5600, 0, 0, 0x0100, 0, 0x0100, Caller, Caller}, {0x5600, 0, 0, 0x0100, Caller,
                                  Caller}, 0, {LongPathImage}};
  Log(rename);
  const std::string letters = "ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJ";
  EXPECT_EQ(Stored(), " $21 $56 Rename File         " + letters + "\r\n");
  EXPECT_EQ(Stored().size(), 99u + 2u);
}

// The Operation column of every function the Information cases call, as
// the log names it; Any: whatever the subfunction.
constexpr int16_t Any = -1;
// Subfunction is wider than a byte so that Any, -1, stays distinct from every AL value, including
// the FFh that some rows list.
struct Operation {
  uint8_t Function;
  int16_t Subfunction;
  const char* Name;
};
// Searched from the top, the first matching row wins. A function listed without Any matches only
// the AL values given, so a new Information case with another subfunction needs its own row.
constexpr Operation Operations[] = {
    {0x01, Any, "Read, Echo Keyboard"}, {0x02, Any, "Display Character"}, {0x03, Any, "Auxiliary Input"},
    {0x04, Any, "Auxiliary Output"}, {0x05, Any, "Print Character"}, {0x06, Any, "Direct Console I/O"},
    {0x07, Any, "Direct Console Inp."}, {0x08, Any, "Read Kybrd w/o Echo"}, {0x09, Any, "Display String"},
    {0x0A, Any, "Buffered Kybd Input"}, {0x0B, Any, "Check Kybrd Status"}, {0x0C, Any, "Flush & read kybrd"},
    {0x0D, Any, "Reset Disk"}, {0x0E, Any, "Select Disk"}, {0x0F, Any, "FCB Open File"},
    {0x10, Any, "FCB Close File"}, {0x11, Any, "FCB Find First"}, {0x12, Any, "FCB Find Next"},
    {0x13, Any, "FCB Delete File"}, {0x14, Any, "FCB Seq. Read"}, {0x15, Any, "FCB Seq. Write"},
    {0x16, Any, "FCB Create File"}, {0x17, Any, "FCB Rename File"}, {0x18, Any, "Reservd DOS Fnc $18"},
    {0x19, Any, "Get Current Disk"}, {0x1A, Any, "Set Disk X-fer Addr"}, {0x1B, Any, "Get Def. Drive Data"},
    {0x1C, Any, "Get Drive Data"}, {0x1F, Any, "Get Def Param Block"}, {0x20, Any, "Reservd DOS Fnc $20"},
    {0x21, Any, "FCB Random Read"}, {0x22, Any, "FCB Random Write"}, {0x23, Any, "FCB Get File Size"},
    {0x24, Any, "FCB Set Rel. Record"}, {0x25, Any, "Set Intr Vector"}, {0x26, Any, "Create New Prog Seg"},
    {0x27, Any, "FCB Rndm Block Read"}, {0x28, Any, "FCB Rndm Blck Write"}, {0x29, Any, "Parse File Name"},
    {0x2A, Any, "Get System Date"}, {0x2B, Any, "Set System Date"}, {0x2C, Any, "Get System Time"},
    {0x2D, Any, "Set System Time"}, {0x2E, 0x00, "Reset Verify Flag"}, {0x2E, 0x01, "Set Verify Flag"},
    {0x2E, 0x02, "Unkwn DOS Fnc$2E,02"}, {0x2F, Any, "Get Disk X-fer Addr"}, {0x30, Any, "Get DOS Version"},
    {0x32, Any, "Get Disk's DPB Ptr"}, {0x33, 0x00, "Get Break Flag"}, {0x33, 0x01, "Set Break Flag"},
    {0x33, 0x02, "Unkwn DOS Fnc$33,02"}, {0x33, 0x05, "Get Boot Drive"}, {0x33, 0x06, "Unkwn DOS Fnc$33,06"},
    {0x33, 0xFF, "Unkwn DOS Fnc$33,FF"}, {0x34, Any, "Get DOS Busy Flag"}, {0x35, Any, "Get Intr Vector"},
    {0x36, Any, "Get Free Diskspace"}, {0x38, 0x00, "Get Country Data"}, {0x38, 0x01, "Set Country Data"},
    {0x38, 0x31, "Set Country Data"}, {0x38, 0xFE, "Set Country Data"}, {0x38, 0xFF, "Set Country >= 255"},
    {0x39, Any, "Create Directory"}, {0x3A, Any, "Remove Directory"}, {0x3B, Any, "Change Directory"},
    {0x3C, Any, "Create File"}, {0x3D, 0x00, "Open (Read-only)"}, {0x3D, 0x02, "Open (Read/Write)"},
    {0x3E, Any, "Close File"}, {0x3F, Any, "Read File"}, {0x40, Any, "Write File"}, {0x41, Any, "Delete File"},
    {0x42, 0x00, "Seek From Start"}, {0x42, 0x01, "Seek Relative"}, {0x42, 0x02, "Seek From End"},
    {0x42, 0x03, "Unkwn DOS Fnc$42,03"}, {0x43, 0x00, "Get Attributes"}, {0x43, 0x01, "Set Attributes"},
    {0x43, 0x02, "Unkwn DOS Fnc$43,02"}, {0x44, 0x00, "IOC Get Device Info"}, {0x44, 0x01, "IOC Set Device Info"},
    {0x44, 0x02, "IOC Read Char Dvice"}, {0x44, 0x03, "IOC Wrte Char Dvice"}, {0x44, 0x04, "IOC Read Blck Dvice"},
    {0x44, 0x05, "IOC Wrte Blck Dvice"}, {0x44, 0x06, "IOC Check On Input"}, {0x44, 0x07, "IOC Check On Output"},
    {0x44, 0x08, "IOC Device Remvble?"}, {0x44, 0x09, "IOC Device Remote?"}, {0x44, 0x0A, "IOC Handle remote?"},
    {0x44, 0x0B, "IOC Set Share Retry"}, {0x44, 0x0C, "IOC Char device"}, {0x44, 0x0D, "IOC Block device"},
    {0x44, 0x0E, "IOC Get Drive Map"}, {0x44, 0x0F, "IOC Set Drive Map"}, {0x44, 0x10, "IOCTL Subfnc $10"},
    {0x44, 0x20, "IOCTL Subfnc $20"}, {0x44, 0xFF, "IOCTL Subfnc $FF"}, {0x45, Any, "Duplicate Handle"},
    {0x46, Any, "Force Dup Handle"}, {0x47, Any, "Get Current Dir"}, {0x48, Any, "Allocate Mem Block"},
    {0x49, Any, "Release Mem Block"}, {0x4A, Any, "Resize Memory Block"}, {0x4D, Any, "Get Return Code"},
    {0x4E, Any, "Find First File"}, {0x4F, Any, "Find Next File"}, {0x51, Any, "Get PSP Seg (buggy)"},
    {0x54, Any, "Get Verify Flag"}, {0x56, Any, "Rename File"}, {0x57, 0x00, "Get File Date"},
    {0x57, 0x01, "Set File Date"}, {0x57, 0x02, "Unkwn DOS Fnc$57,02"}, {0x58, 0x00, "Get Alloc Strategy"},
    {0x58, 0x01, "Set Alloc Strategy"}, {0x58, 0x02, "Unkwn DOS Fnc$58,02"}, {0x58, 0x03, "Unkwn DOS Fnc$58,03"},
    {0x59, Any, "Get Ext Error Info"}, {0x5A, Any, "Create Temp File "}, {0x5B, Any, "Create New File"},
    {0x5C, 0x00, "Lock File"}, {0x5C, 0x01, "Unlock File"}, {0x5D, 0x06, "Get CritErr Flg Adr"},
    {0x62, Any, "Get PSP Address"}, {0x65, Any, "Get Ext Country Inf"}, {0x66, 0x00, "Unkwn DOS Fnc$66,00"},
    {0x66, 0x01, "Get Code Page"}, {0x66, 0x02, "Set Code Page"}, {0x67, Any, "Set Handle Count"},
    {0x68, Any, "Commit File"}, {0x69, Any, "Reservd DOS Fnc $69"}, {0x6C, Any, "Extended File Open"},
    {0x6D, Any, "Unknown DOS Fnc $6D"}, {0xD7, Any, "NW System Logout   "}, {0xFF, Any, "Unknown DOS Fnc $FF"},
};

// Splits AX into function and subfunction: 4203h finds the row {0x42, 0x03}, whose 19 characters
// are padded with one space to 20.
std::string OperationColumn(uint16_t ax) {
  for (const Operation& o : Operations) {
    if (o.Function != ax >> 8 || (o.Subfunction != Any && o.Subfunction != (ax & 0xFF))) continue;
    std::string column = o.Name;
    column.resize(20, ' ');
    return column;
  }
  // Records the failure without ending the test, so the remaining cases are still checked.
  ADD_FAILURE() << "no Operation for AX " << std::hex << ax;
  return "";
}

// Every case of the Information table through the whole logger: the
// function's name in its 20-character column, the failure mark, the text.
TEST_F(LogDosCallTest, LogsEveryInformationCaseWithItsName) {
  ResidentSettings.FailedCallLogging = 1;
  // Without the number columns a line is one space, the name column and the text. Each case must
  // be stored in full, even if its line equals that of the case before, hence the repeat limit of
  // 0.
  ResidentSettings.ShowInterruptNumber = 0;
  ResidentSettings.ShowFunctionNumber = 0;
  ResidentSettings.RepeatLimit = 0;
  for (const InformationCase& c : InformationCases) {
    // Each case starts with an empty buffer and event list, so that Stored and Events.front()
    // speak of this case alone.
    LogBuffer.NextFree = 1;
    Events.clear();
    const RegisterFrame frame = Log(c);
    std::string line = OperationColumn(c.Sent.AX) + c.Expected;
    // Index 8 is the ninth character of the name column, because the leading space is only added
    // in the comparison below.
    if (c.Returned.Carry) line[8] = '*';
    EXPECT_EQ(Stored(), (" " + line).substr(0, 99) + "\r\n") << c.Expected;
    EXPECT_EQ(Events.front(), Performed);
    // A second pass to DOS would repeat the call's effects, such as a write, so it must be made
    // exactly once and before any request of the logger's own.
    EXPECT_EQ(std::count(Events.begin(), Events.end(), Performed), 1);
    EXPECT_TRUE(SameFrame(frame, Answer)) << c.Expected;
  }
}

}  // namespace
