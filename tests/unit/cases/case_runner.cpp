// Runs the shared case tables, natively and in the 16-bit cross-check program.
#include "case_runner.h"

#include "capture/log_line.h"
#include "capture/resident_settings.h"
#include "decode/function_names.h"
#include "decode/information.h"
#include "capture/log_dos_call.h"
#include "decode/memory_decoders.h"
#include "decode/value_decoders.h"
#include "decode/value_format.h"

// Turns the case tables into result texts and, for a complete run, into escaped lines handed to a
// sink. WriteCaseResults stores the sink, sends the plain tables through WriteTable, then runs the
// writers for logged calls, log scenarios and function names. Their characters pass through Put
// into Pending, which Flush hands on when it is full or a line ends. Cases share far memory,
// LogBuffer, FoldState, ResidentSettings and the Test answers, so each run sets up what it depends
// on first, and the two writers that change the settings restore them afterwards.
void RunFormatCase(const FormatCase& c, CountedText& out) {
  switch (c.Op) {
    case Formatter::Decimal:
      FormatDecimal(out, c.Value);
      break;
    case Formatter::Thousands:
      FormatThousands(out, c.Value);
      break;
    case Formatter::Hex:
      FormatHex(out, c.Value, c.Count, c.Fill);
      break;
    case Formatter::Padded:
      FormatPadded(out, static_cast<uint16_t>(c.Value), c.Count, c.Fill);
      break;
    case Formatter::UpperCase:
      AppendText(out, c.Input);
      UpperCaseText(out);
      break;
    case Formatter::FitToWidth:
      AppendText(out, c.Input);
      FitToWidth(out, c.Count);
      break;
  }
}

void RunNameCase(const NameCase& c, CountedText& out) { FunctionName(out, c.Function, c.Subfunction); }

void RunUnknownNameCase(const NameCase& c, CountedText& out) { UnknownFunctionName(out, c.Function, c.Subfunction); }

// The case's three words A, B and C do double duty: they are loaded into AX, CX and DX for the
// decoders that take a register frame, and passed directly to the others. All other registers stay
// zero.
void RunValueCase(const ValueCase& c, CountedText& out) {
  RegisterFrame regs{};
  regs.AX = c.A;
  regs.CX = c.B;
  regs.DX = c.C;
  switch (c.Op) {
    case ValueDecoder::Attributes:
      FormatAttributes(out, c.A);
      break;
    case ValueDecoder::AllocStrategy:
      AllocStrategyName(out, c.A);
      break;
    case ValueDecoder::DateWithDay:
    case ValueDecoder::Date:
      // Both date cases share this call; the comparison gives true for DateWithDay and false for
      // Date.
      FormatDateRegs(out, regs, c.Op == ValueDecoder::DateWithDay);
      break;
    case ValueDecoder::Time:
      FormatTimeRegs(out, regs);
      break;
    case ValueDecoder::Country:
      CountryName(out, c.A);
      break;
    case ValueDecoder::FileDateTime:
      FormatFileDateTime(out, c.A, c.B);
      break;
    case ValueDecoder::Character:
      CharacterName(out, static_cast<uint8_t>(c.A));
      break;
    case ValueDecoder::Drive:
      LogicalDriveName(out, static_cast<uint8_t>(c.A));
      break;
  }
}

namespace {

// The fixture's bytes at `at`, FixtureFiller over the rest of ScratchSize.
void PlaceFixture(FarPtr at, const Fixture& memory) {
  // The filler goes in first and covers all 256 bytes, so nothing left by an earlier case can be
  // read past a short fixture. The counter is 16 bits wide because 256 does not fit in a uint8_t.
  for (uint16_t i = 0; i != ScratchSize; ++i) PokeByte(FarAdvance(at, i), FixtureFiller);
  for (uint8_t i = 0; i != memory.Count; ++i) PokeByte(FarAdvance(at, i), static_cast<uint8_t>(memory.Bytes[i]));
}

}  // namespace

// Overwrites ScratchSize bytes at scratch before decoding, so the caller must own that much memory
// there.
void RunMemoryCase(const MemoryCase& c, FarPtr scratch, CountedText& out) {
  PlaceFixture(scratch, c.Memory);
  switch (c.Op) {
    case MemoryDecoder::CallerText:
      ReadCallerText(out, scratch, c.Limit);
      break;
    case MemoryDecoder::FcbName:
      FormatFcbName(out, scratch);
      break;
    case MemoryDecoder::FcbCurrentRecord:
      FormatFcbCurrentRecord(out, scratch);
      break;
    case MemoryDecoder::FcbRandomRecord:
      FormatFcbRandomRecord(out, scratch);
      break;
    case MemoryDecoder::FcbRecordCount:
      FormatFcbRecordCount(out, scratch);
      break;
    case MemoryDecoder::PackedName:
      FormatPackedName(out, scratch);
      break;
    case MemoryDecoder::DtaFileName:
      DtaFileName(out, scratch);
      break;
  }
}

extern "C" {
constinit uint16_t TestExtendedError = 0;
constinit FarPtr TestDta = {0, 0};
constinit RegisterFrame TestAnswer = {};
}

namespace {

void PlaceImage(CaseImageName name) {
  // Must come before the lookup: NoImage marks an unused slot and is not an index into CaseImages.
  if (name == NoImage) return;
  const CaseImage& image = CaseImages[name];
  PlaceFixture(MakeFarPtr(image.Segment, image.Offset), image.Memory);
}

}  // namespace

// BP, IP, CS and Flags are not part of the case and stay zero.
RegisterFrame SentFrame(const InformationCase& c) {
  RegisterFrame sent{};
  sent.AX = c.Sent.AX;
  sent.BX = c.Sent.BX;
  sent.CX = c.Sent.CX;
  sent.DX = c.Sent.DX;
  sent.SI = c.Sent.SI;
  sent.DI = c.Sent.DI;
  sent.DS = c.Sent.DS;
  sent.ES = c.Sent.ES;
  return sent;
}

RegisterFrame ReturnedFrame(const InformationCase& c) {
  // Starting from the sent registers means SI, DI and BP count as unchanged by the call; the case
  // only states the others.
  RegisterFrame returned = SentFrame(c);
  returned.AX = c.Returned.AX;
  returned.BX = c.Returned.BX;
  returned.CX = c.Returned.CX;
  returned.DX = c.Returned.DX;
  returned.DS = c.Returned.DS;
  returned.ES = c.Returned.ES;
  returned.Flags = c.Returned.Carry ? CarryFlag : 0;
  return returned;
}

RegisterFrame CallFrame(const InformationCase& c) {
  RegisterFrame frame = SentFrame(c);
  frame.IP = 0x0105;
  frame.CS = 0x2000;
  // Bit 0 is clear here, so a carry found in the frame afterwards was set during the call.
  frame.Flags = 0x7202;
  return frame;
}

void PrepareInformationCase(const InformationCase& c) {
  // Each image writes a full ScratchSize block, filler included. If the two lie closer together
  // than 256 bytes, the second overwrites part of the first.
  PlaceImage(c.Memory[0]);
  PlaceImage(c.Memory[1]);
  TestExtendedError = c.ExtendedError;
  TestDta = MakeFarPtr(DtaSegment, DtaOffset);
}

void RunInformationCase(const InformationCase& c, CountedText& out) {
  PrepareInformationCase(c);
  const RegisterFrame sent = SentFrame(c);
  const RegisterFrame returned = ReturnedFrame(c);
  AppendInformation(sent, returned, out);
}

// NextFree counts from 1, so an empty buffer starts at 1. The canary fill comes after the emptying
// and before any line, which lets the caller see whether the byte after the last line was touched.
uint16_t RunLogScenario(const LogScenario& scenario) {
  EmptyLogBuffer();
  __builtin_memset(LogBuffer.Text, BufferCanary, sizeof LogBuffer.Text);
  ClearText(FoldState.PreviousLine);
  FoldState.RepeatCount = 0;
  FoldState.MissedCount = 0;
  ResidentSettings.ShowInterruptNumber = (scenario.Columns & ShowIn) != 0;
  ResidentSettings.ShowFunctionNumber = (scenario.Columns & ShowFn) != 0;
  ResidentSettings.ShowTime = (scenario.Columns & ShowTime) != 0;
  ResidentSettings.ShowDate = (scenario.Columns & ShowDate) != 0;
  ResidentSettings.ShowCaller = (scenario.Columns & ShowCaller) != 0;
  ResidentSettings.ShowProgram = (scenario.Columns & ShowProgram) != 0;
  ResidentSettings.RepeatLimit = scenario.RepeatLimit;
  uint16_t start = 1;
  for (const LineStep& step : scenario.Steps) {
    // A step without a body ends the scenario, so a shorter one need not fill the whole Steps
    // array.
    if (step.Body == nullptr) break;
    // A nonzero NextFree moves the write position, for example close to the end of the buffer. The
    // returned start moves with it, so only text from the last such step onwards is reported.
    if (step.NextFree != 0) start = LogBuffer.NextFree = step.NextFree;
    for (uint32_t i = 0; i != step.Times; ++i) {
      LogLineRecord line;
      AppendText(line.Text, step.Body);
      line.InterruptNumber = ScenarioInterrupt;
      line.FunctionNumber = ScenarioFunction;
      AppendLogLine(line, CallLineColumns());
    }
  }
  return start;
}

uint32_t FunctionNamesChecksum(uint8_t function) {
  uint32_t sum = 2166136261u;  // FNV-1a over each name and its length
  // The counter is signed and 16 bits wide because it runs from -1 up to 256, where the loop
  // stops; a uint8_t could hold neither end.
  for (int16_t subfunction = NoSubfunction; subfunction != 256; ++subfunction) {
    FixedText<255> name;
    FunctionName(name, function, subfunction);
    // Mixing in the length keeps the borders between names: "AB" then "C" gives different input
    // from "A" then "BC". An empty name still changes the sum through the multiplication.
    sum = (sum ^ name.Length) * 16777619u;
    for (uint8_t i = 0; i != name.Length; ++i) sum = (sum ^ static_cast<uint8_t>(name.Chars()[i])) * 16777619u;
  }
  return sum;
}

// ---- Result lines ---------------------------------------------------------

namespace {

// Null until WriteCaseResults sets it; Flush calls it unchecked, so nothing may be put before
// that.
ResultSink Sink = nullptr;
constinit FixedText<128> Pending;

void Flush() {
  Sink(Pending.Chars(), Pending.Length);
  ClearText(Pending);
}

// Flushes before appending, so no character is lost when Pending is full: a line of 200 characters
// reaches the sink as 128 and then 72.
void Put(char c) {
  if (Pending.Room() == 0) Flush();
  AppendChar(Pending, c);
}

void PutText(const char* text) {
  while (*text != '\0') Put(*text++);
}

void PutNumber(uint32_t value) {
  // Ten characters hold the largest 32-bit value, 4294967295.
  FixedText<10> number;
  FormatUnsigned(number, value);
  for (uint8_t i = 0; i != number.Length; ++i) Put(number.Chars()[i]);
}

void PutEscaped(const char* chars, uint16_t count) {
  for (uint16_t i = 0; i != count; ++i) {
    const uint8_t c = static_cast<uint8_t>(chars[i]);
    // The backslash is escaped too, so a backslash in the output always begins an escape and
    // cannot be mistaken for text. A tab, 09h, becomes \x09.
    if (c >= 0x20 && c <= 0x7E && c != '\\') {
      Put(static_cast<char>(c));
    } else {
      FixedText<4> escape;
      AppendText(escape, "\\x");
      Hex2(escape, c);
      for (uint8_t k = 0; k != escape.Length; ++k) Put(escape.Chars()[k]);
    }
  }
}

void BeginLine(const char* table, unsigned index) {
  PutText(table);
  Put(' ');
  PutNumber(index);
  Put(' ');
}

// CR LF goes through PutText because PutEscaped would turn it into visible escapes. The flush
// leaves Pending empty for the next line.
void EndLine() {
  PutText("\r\n");
  Flush();
}

void EndTextLine(const CountedText& text) {
  PutEscaped(text.Chars(), text.Length);
  EndLine();
}

// N is deduced from the array, so new cases are picked up without a count to maintain. The index
// printed is the position in the table: inserting a case in the middle renumbers the lines after
// it.
template <typename Case, unsigned N, typename Run>
void WriteTable(const char* table, const Case (&cases)[N], Run run) {
  for (unsigned i = 0; i != N; ++i) {
    FixedText<255> out;
    run(cases[i], out);
    BeginLine(table, i);
    EndTextLine(out);
  }
}

void WriteScenarios() {
  // RunLogScenario overwrites the settings and leaves restoring them to its caller.
  const ResidentSettingsRecord saved = ResidentSettings;
  unsigned index = 0;
  for (const LogScenario& scenario : LogScenarios) {
    const uint16_t start = RunLogScenario(scenario);
    BeginLine("log", index++);
    // Converts the 1-based positions to an offset and a count: with start 1 and NextFree 31, the
    // 30 characters from Text[0] are written.
    PutEscaped(LogBuffer.Text + start - 1, static_cast<uint16_t>(LogBuffer.NextFree - start));
    PutText("|next=");
    PutNumber(LogBuffer.NextFree);
    PutText("|missed=");
    PutNumber(FoldState.MissedCount);
    PutText("|repeat=");
    PutNumber(FoldState.RepeatCount);
    // Text[NextFree - 1] is the first byte after the logged text and must still hold the canary.
    // When the buffer is full there is no such byte, so the size test has to come first to avoid
    // reading past the end.
    PutText(LogBuffer.NextFree > LogBufferSize || LogBuffer.Text[LogBuffer.NextFree - 1] == BufferCanary
                ? "|canary=ok"
                : "|canary=bad");
    EndLine();
  }
  ResidentSettings = saved;
}

// Each Information case through the whole logger, with failed calls logged
// for every other case and the time column for every fourth.
void WriteLoggedCalls() {
  const ResidentSettingsRecord saved = ResidentSettings;
  ResidentSettings.ShowInterruptNumber = 1;
  ResidentSettings.ShowFunctionNumber = 1;
  ResidentSettings.ShowDate = 0;
  ResidentSettings.RepeatLimit = 0;
  for (unsigned i = 0; i != sizeof InformationCases / sizeof InformationCases[0]; ++i) {
    const InformationCase& c = InformationCases[i];
    // Cases 0 and 2 run with neither option, case 1 with failed calls logged, and case 3 with that
    // and the time column; the pattern then repeats, so a case's place in the table decides its
    // settings.
    ResidentSettings.FailedCallLogging = i % 2;
    ResidentSettings.ShowTime = i % 4 == 3;
    __builtin_memset(LogBuffer.Text, BufferCanary, 128);
    // Emptying the buffer and the fold state makes each result independent of the case before it.
    LogBuffer.NextFree = 1;
    ClearText(FoldState.PreviousLine);
    FoldState.RepeatCount = 0;
    FoldState.MissedCount = 0;
    PrepareInformationCase(c);
    RegisterFrame frame = CallFrame(c);
    // Has to be set before LogDosCall, since the previous handler answers from it during the call.
    TestAnswer = ReturnedFrame(c);
    LogDosCall(frame);
    const RegisterFrame& answer = TestAnswer;
    // The caller must get the handler's registers, while the return address stays as CallFrame set
    // it. Of the flags, the mask FF01h compares the high byte, which must still be 72h, and CF: a
    // carry answer requires 7201h after masking. The other low flags are ignored.
    const bool handedBack = frame.AX == answer.AX && frame.BX == answer.BX && frame.CX == answer.CX &&
                            frame.DX == answer.DX && frame.SI == answer.SI && frame.DI == answer.DI &&
                            frame.BP == answer.BP && frame.DS == answer.DS && frame.ES == answer.ES &&
                            frame.IP == 0x0105 && frame.CS == 0x2000 &&
                            (frame.Flags & 0xFF01) == (0x7200 | (answer.Flags & CarryFlag));
    BeginLine("call", i);
    PutEscaped(LogBuffer.Text, static_cast<uint16_t>(LogBuffer.NextFree - 1));
    PutText(handedBack ? "|frame=ok" : "|frame=bad");
    EndLine();
  }
  ResidentSettings = saved;
}

void WriteNameSweep() {
  // Wider than the uint8_t that FunctionName takes, since an 8-bit counter would never reach 256.
  for (unsigned function = 0; function != 256; ++function) {
    FixedText<255> out;
    FunctionName(out, static_cast<uint8_t>(function), NoSubfunction);
    AppendChar(out, '|');
    // Appends after the bar, so both names share the one 255-character text.
    FunctionName(out, static_cast<uint8_t>(function), 0);
    BeginLine("names", function);
    PutEscaped(out.Chars(), out.Length);
    Put('|');
    PutNumber(FunctionNamesChecksum(static_cast<uint8_t>(function)));
    EndLine();
  }
}

}  // namespace

// The sink must be stored before the first table. The order of the calls is the order of the lines
// in the output, so moving one changes the result even if every case still gives the same text.
void WriteCaseResults(ResultSink sink, FarPtr scratch) {
  Sink = sink;
  WriteTable("format", FormatCases, RunFormatCase);
  WriteTable("name", NameCases, RunNameCase);
  WriteTable("unknown", UnknownNameCases, RunUnknownNameCase);
  WriteTable("value", ValueCases, RunValueCase);
  WriteTable("memory", MemoryCases, [scratch](const MemoryCase& c, CountedText& out) { RunMemoryCase(c, scratch, out); });
  WriteTable("info", InformationCases, RunInformationCase);
  WriteLoggedCalls();
  WriteScenarios();
  WriteNameSweep();
}
