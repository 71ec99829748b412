// The INT 25h, 26h, 11h and 12h monitors of the resident VUZ-TSR.COM: the
// lines they write, and callers that get exactly what they would get
// without the logger.
#include "guest_code.h"
#include "resident_logger.h"

namespace testbed {
namespace {

// What a request gives back to its caller: the registers, SP, and for the
// disk services the flags word they leave on the stack.
struct Outcome {
  RegisterFrame Regs{};
  uint16_t Sp = 0;
  uint16_t LeftOnStack = 0;
  std::string Buffer;
};

Outcome Issue(Testbed& machine, uint8_t n, RegisterFrame regs) {
  Outcome out;
  const RunResult run = machine.Interrupt(n, regs);
  EXPECT_EQ(run.End, Ending::Returned) << run.FaultText;
  out.Regs = regs;
  out.Sp = run.Regs.SP;
  out.LeftOnStack = machine.ReadWord(MakeFarPtr(run.Regs.SS, run.Regs.SP));
  out.Buffer = machine.ReadBlock(MakeFarPtr(regs.DS, regs.BX), 1024);
  return out;
}

// The status flags: OF, SF, ZF, AF, PF, CF.
constexpr uint16_t StatusFlags = 0x08D5;

void ExpectSame(const Outcome& got, const Outcome& plain, uint16_t flags = 0x0FFF) {
  EXPECT_EQ(got.Regs.AX, plain.Regs.AX);
  EXPECT_EQ(got.Regs.BX, plain.Regs.BX);
  ExpectSameCxToEs(got.Regs, plain.Regs);
  EXPECT_EQ(got.Regs.Flags & flags, plain.Regs.Flags & flags);
  EXPECT_EQ(got.Sp, plain.Sp);
}

RegisterFrame Request(uint16_t ax, uint16_t cx = 0xC1C1, uint16_t dx = 0xD2D2, uint16_t bx = 0x0400) {
  RegisterFrame regs{};
  regs.AX = ax;
  regs.BX = bx;  // DS:BX: the test's scratch memory (set by the caller)
  regs.CX = cx;
  regs.DX = dx;
  regs.SI = 0x5151;
  regs.DI = 0xD1D1;
  regs.BP = 0xBBBB;
  regs.ES = 0x7100;
  regs.Flags = ZeroFlag;
  return regs;
}

struct DiskCase {
  uint8_t IntNo;
  RegisterFrame Regs;
  const char* Line;
};

using Monitors = ResidentLogger;

TEST_F(Monitors, DiskLinesShowTheRequestWhichReachesDosAndReturnsWithTheFlagsWordLeftOnTheStack) {
  Testbed plain;  // the same machine without the logger
  std::vector<Registers> atDos;
  for (uint8_t n : {0x25, 0x26})
    machine.HookInterrupt(n, [&](Registers& r) {
      atDos.push_back(r);
      return HookAction::Chain;
    });
  Install();
  Mark();
  const DiskCase cases[] = {
      {0x25, Request(0x4702, 1, 0x0000), " $25 $47 Absolute Read       Disk 2, 1 sectors, Sector $0000"},
      {0x26, Request(0x0002, 3, 0x0100), " $26 $00 Absolute Write      Disk 2, 3 sectors, Sector $0100"},
      // The large-disk form: DS:BX is a request packet, which is not read.
      {0x26, Request(0x0002, 0xFFFF, 0xABCD), " $26 $00 Absolute Write      Disk 2, 65535 sectors, Sector $ABCD"},
      {0x25, Request(0x9B02, 0xFFFF, 0x0007), " $25 $9B Absolute Read       Disk 2, 65535 sectors, Sector $0007"},
      // A request that fails is logged the same way.
      {0x25, Request(0x0000, 1, 0xFFFF), " $25 $00 Absolute Read       Disk 0, 1 sectors, Sector $FFFF"},
      {0x26, Request(0x01FF, 2, 0x0010), " $26 $01 Absolute Write      Disk 255, 2 sectors, Sector $0010"},
  };
  std::vector<std::string> lines;
  for (const DiskCase& c : cases) {
    SCOPED_TRACE(c.Line);
    // DS:BX in the scratch memory: the packet of the large-disk form
    // (sector 5, one sector, into the buffer just after it), then paint.
    const auto place = [&](Testbed& m, RegisterFrame& regs) {
      const FarPtr at = FarAdvance(m.Scratch(), 0x400);
      regs.DS = at.Segment;
      regs.BX = at.Offset;
      const uint16_t data = static_cast<uint16_t>(at.Offset + 0x20);
      const char packet[10] = {5, 0, 0, 0, 1, 0, static_cast<char>(data & 0xFF), static_cast<char>(data >> 8),
                               static_cast<char>(at.Segment & 0xFF), static_cast<char>(at.Segment >> 8)};
      m.WriteBlock(at, std::string(packet, 10) + std::string(1014, '\xEE'));
    };
    RegisterFrame regs = c.Regs;
    place(machine, regs);
    RegisterFrame plainRegs = c.Regs;
    place(plain, plainRegs);
    const size_t arrivals = atDos.size();
    const Outcome got = Issue(machine, c.IntNo, regs);
    const Outcome expected = Issue(plain, c.IntNo, plainRegs);
    // The disk service starts with the caller's flags as it would without
    // the logger, and so gives back the same ones; only the interrupt flag,
    // on when the monitor passes the request on, may differ.
    ExpectSame(got, expected, StatusFlags);
    EXPECT_EQ(got.Sp, ReturnSp() - 2);  // the flags word stays for the caller
    EXPECT_EQ(got.LeftOnStack & 0x0FFF, (regs.Flags & 0x00FF) | InterruptFlag | 0x0002);
    EXPECT_EQ(got.Buffer.substr(10), expected.Buffer.substr(10));
    ASSERT_EQ(atDos.size(), arrivals + 1);
    const Registers& r = atDos.back();
    EXPECT_EQ(r.AX, regs.AX);
    EXPECT_EQ(r.BX, regs.BX);
    ExpectSameCxToEs(r, regs);
    lines.push_back(c.Line);
  }
  EXPECT_EQ(Added(), lines);
  ExpectNoViolations();
}

struct BiosCase {
  const char* Name;
  uint16_t Equipment;
  uint16_t MemoryKb;
  const char* EquipmentLine;
  const char* MemoryLine;
};

void PrintTo(const BiosCase& c, std::ostream* out) { *out << c.Name; }

Options WithBios(const BiosCase& c) {
  Options options;
  options.Bios.EquipmentWord = c.Equipment;
  options.Bios.MemoryKb = c.MemoryKb;
  return options;
}

class BiosMonitors : public ResidentLogger, public ::testing::WithParamInterface<BiosCase> {
 public:
  BiosMonitors() : ResidentLogger(WithBios(GetParam())) {}
};

// The function number shown is the AH that came back, not the one sent.
TEST_P(BiosMonitors, LinesShowWhatTheBiosAnswered) {
  Testbed plain(WithBios(GetParam()));
  Install();
  Mark();
  for (uint8_t n : {0x11, 0x12}) {
    const RegisterFrame regs = Request(0x55AA);
    ExpectSame(Issue(machine, n, regs), Issue(plain, n, regs));
  }
  EXPECT_EQ(Added(), (std::vector<std::string>{GetParam().EquipmentLine, GetParam().MemoryLine}));
  ExpectNoViolations();
}

INSTANTIATE_TEST_SUITE_P(
    Bios, BiosMonitors,
    ::testing::Values(BiosCase{"Pc", 0x0021, 640, " $11 $00 Get Equipment List  -> AX=$0021", " $12 $02 Get Normal Mem Size -> 640K"},
                      BiosCase{"Other", 0xC2A1, 256, " $11 $C2 Get Equipment List  -> AX=$C2A1",
                               " $12 $01 Get Normal Mem Size -> 256K"}),
    [](const ::testing::TestParamInfo<BiosCase>& info) { return info.param.Name; });

// One request to each monitor; DS:BX of the disk requests is the scratch memory.
void AllFour(ResidentLogger& t) {
  for (uint8_t n : {0x25, 0x26, 0x11, 0x12}) {
    RegisterFrame regs = Request(0x0002, 1, 0);
    regs.DS = t.machine.Scratch().Segment;
    t.machine.Interrupt(n, regs);
  }
}

const std::vector<std::string> AllFourLines = {
    " $25 $00 Absolute Read       Disk 2, 1 sectors, Sector $0000",
    " $26 $00 Absolute Write      Disk 2, 1 sectors, Sector $0000",
    " $11 $00 Get Equipment List  -> AX=$0027",
    " $12 $02 Get Normal Mem Size -> 640K",
};

TEST_F(Monitors, Command27SwitchesOneMonitorOffAndTheOthersGoOnLogging) {
  Install();
  Mark();
  const uint8_t selectors[] = {25, 26, 11, 12};  // in the order of AllFourLines
  for (size_t i = 0; i != 4; ++i) {
    SCOPED_TRACE(testing::Message() << "selector " << int(selectors[i]));
    Command(27, selectors[i], 0x0000);
    AllFour(*this);
    std::vector<std::string> lines = AllFourLines;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
    EXPECT_EQ(Added(), lines);
    Command(27, selectors[i], 0x0001);
    AllFour(*this);
    EXPECT_EQ(Added(), AllFourLines);
  }
  ExpectNoViolations();
}

TEST_F(Monitors, NothingIsLoggedWhileLoggingIsOffYetEveryRequestIsServed) {
  Install(std::string(LogName) + " /L");
  Mark();
  machine.WriteBlock(machine.Scratch(), std::string(512, '\xEE'));
  RegisterFrame read = Request(0x0002, 1, 0, 0);
  read.DS = machine.Scratch().Segment;
  const Outcome disk = Issue(machine, 0x25, read);
  EXPECT_EQ(disk.Sp, ReturnSp() - 2);
  EXPECT_EQ(disk.Regs.Flags & CarryFlag, 0);
  EXPECT_EQ(disk.Buffer.substr(0, 512), std::string(512, '\0'));  // the sector was read
  RegisterFrame write = read;
  EXPECT_EQ(Issue(machine, 0x26, write).Sp, ReturnSp() - 2);
  RegisterFrame bios = Request(0);
  machine.Interrupt(0x11, bios);
  EXPECT_EQ(bios.AX, 0x0027);
  bios = Request(0);
  machine.Interrupt(0x12, bios);
  EXPECT_EQ(bios.AX, 640);
  EXPECT_EQ(Added(), std::vector<std::string>{});

  // Switched on with the hotkey, the same requests are logged.
  Command(29, 0);
  Hotkey(ScanL);
  AllFour(*this);
  EXPECT_EQ(Added(), AllFourLines);
  ExpectNoViolations();
}

TEST_F(Monitors, NothingIsLoggedWhileADosCallIsBeingLogged) {
  Install();
  Mark();
  // A program's INT 28h handler asks for the equipment list and the memory
  // size while DOS waits for a key inside a logged call (08h).
  const FarPtr code = FarAdvance(machine.Scratch(), 0x800);
  const uint16_t data = static_cast<uint16_t>(code.Offset + 0x100);
  machine.WriteBlock(MakeFarPtr(code.Segment, data), std::string(6, '\0'));
  GuestCode handler;
  handler.Enter().Int(0x11).StoreAx(data).Int(0x12).StoreAx(static_cast<uint16_t>(data + 2)).Count(static_cast<uint16_t>(data + 4)).Leave().Iret();
  machine.WriteBlock(code, handler.Text());
  machine.SetVector(0x28, code);
  RegisterFrame key{};
  key.AX = 0x0800;
  EXPECT_EQ(machine.Interrupt(0x21, key, 400000).End, Ending::LimitReached);
  EXPECT_GT(machine.ReadWord(MakeFarPtr(code.Segment, static_cast<uint16_t>(data + 4))), 0);
  machine.TypeKey(0x2D, 'x');
  ASSERT_EQ(machine.Continue().End, Ending::Returned);
  EXPECT_EQ(machine.Cpu().Regs().AL, 'x');
  EXPECT_EQ(machine.ReadWord(MakeFarPtr(code.Segment, data)), 0x0027);  // answered all the same
  EXPECT_EQ(machine.ReadWord(MakeFarPtr(code.Segment, static_cast<uint16_t>(data + 2))), 640);
  const std::vector<std::string> lines = Added();
  ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
  EXPECT_EQ(lines[0].substr(0, 9), " $21 $08 ");

  // Outside a logged call the same request is logged.
  RegisterFrame regs = Request(0);
  machine.Interrupt(0x11, regs);
  EXPECT_EQ(Added(), std::vector<std::string>{" $11 $00 Get Equipment List  -> AX=$0027"});
  ExpectNoViolations();
}

// DOS calls that take a few ticks each, so that timer interrupts come
// while DOS is busy.
Options SlowDos() {
  Options options;
  options.Dos.ServiceLoops = 20000;
  return options;
}

class MonitorsBesideABusyDos : public ResidentLogger {
 public:
  MonitorsBesideABusyDos() : ResidentLogger(SlowDos()) {}

  // A program's timer handler asks for the equipment list while the
  // foreground program's DOS calls are in progress (it asks only while
  // InDOS is set); how many ticks it saw, and how often it asked.
  std::pair<uint16_t, uint16_t> AskFromTheTimerDuringDosCalls() {
    const FarPtr code = FarAdvance(machine.Scratch(), 0x800);
    const uint16_t data = static_cast<uint16_t>(code.Offset + 0x100);
    machine.WriteBlock(MakeFarPtr(code.Segment, data), std::string(4, '\0'));
    std::string text = GuestCode().Enter().Count(data).Text();
    // push es; mov ax, InDOS segment; mov es, ax; cmp byte es:[InDOS], 0; pop es; je +7
    const FarPtr inDos = machine.InDosAddress();
    text += std::string("\x06\xB8", 2) + static_cast<char>(inDos.Segment & 0xFF) + static_cast<char>(inDos.Segment >> 8);
    text += std::string("\x8E\xC0\x26\x80\x3E", 5) + static_cast<char>(inDos.Offset & 0xFF) +
            static_cast<char>(inDos.Offset >> 8) + std::string("\x00\x07\x74\x07", 4);
    text += GuestCode().Count(static_cast<uint16_t>(data + 2)).Int(0x11).Leave().Iret().Text();
    machine.WriteBlock(code, text);
    const FarPtr timer = machine.Vector(0x1C);
    machine.SetVector(0x1C, code);
    for (int i = 0; i != 4; ++i) Dos(DosRegs(0x1A00, machine.Scratch()));  // Set DTA: not logged
    machine.SetVector(0x1C, timer);
    return {machine.ReadWord(MakeFarPtr(code.Segment, data)), machine.ReadWord(MakeFarPtr(code.Segment, static_cast<uint16_t>(data + 2)))};
  }
};

TEST_F(MonitorsBesideABusyDos, WithoutClockColumnsARequestWhileDosIsBusyIsLogged) {
  Install();
  Mark();
  const auto [ticks, asked] = AskFromTheTimerDuringDosCalls();
  EXPECT_GT(asked, 0);
  EXPECT_LE(asked, ticks);
  // Alike lines: the first three are kept.
  EXPECT_EQ(Added(), std::vector<std::string>(std::min<uint16_t>(asked, 3), " $11 $00 Get Equipment List  -> AX=$0027"));
  ExpectNoViolations();
}

// The time column is read through DOS, so not from inside a DOS call: a
// request then shows the time DOS gave last.
TEST_F(MonitorsBesideABusyDos, WithTheTimeColumnARequestWhileDosIsBusyShowsTheTimeLastRead) {
  Install();
  Command(2, 1);
  Mark();
  Dos(0x3000);
  const std::vector<std::string> version = Added();
  ASSERT_EQ(version.size(), 1u);
  const std::string lastTime = version[0].substr(version[0].size() - 12);
  Mark();
  const uint16_t asked = AskFromTheTimerDuringDosCalls().second;
  EXPECT_GT(asked, 0);
  const std::vector<std::string> lines = Added();
  ASSERT_EQ(lines.size(), std::min<uint16_t>(asked, 3));  // alike lines: the first three are kept
  for (const std::string& line : lines) {
    EXPECT_EQ(line.substr(0, 41), " $11 $00 Get Equipment List  -> AX=$0027 ");
    EXPECT_EQ(line.size(), 79u);
    EXPECT_EQ(line.substr(line.size() - 12), lastTime);
  }
  ExpectNoViolations();
}

}  // namespace
}  // namespace testbed
