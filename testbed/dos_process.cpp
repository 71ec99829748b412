// Program loading, running and ending.
#include "testbed/dos_process.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "testbed/dos_kernel.h"

namespace testbed {
namespace {

constexpr uint16_t ForegroundParagraphs = 0x200;
constexpr uint16_t EnvironmentParagraphs = 0x10;
constexpr uint16_t MinimumResidentParagraphs = 6;
constexpr uint16_t ComOrigin = 0x0100;  // a .COM image follows its PSP
constexpr uint16_t OwnerDos = 0x0008;  // owner of a block being set up, until its PSP exists

std::string BaseName(const std::string& dosPath) {
  std::string name = dosPath.substr(dosPath.rfind('\\') + 1);
  return name.substr(0, name.find('.'));
}

}  // namespace

// The environment of the machine's shell, and a PSP for the test to run in.
void Processes::CreateForeground() {
  DosMemory& memory = dos_.Memory();
  Machine& m = dos_.Pc();
  uint16_t environment = memory.Allocate(EnvironmentParagraphs, OwnerDos).Segment;
  foreground_ = memory.Allocate(ForegroundParagraphs, OwnerDos).Segment;
  memory.SetOwner(environment, foreground_, "");
  memory.SetOwner(foreground_, foreground_, "COMMAND");
  const char strings[] = "COMSPEC=C:\\COMMAND.COM\0PATH=C:\\\0\0\x01\0C:\\COMMAND.COM";
  m.WriteBlock(environment, 0, strings, sizeof strings);
  BuildPsp(foreground_, static_cast<uint16_t>(foreground_ + ForegroundParagraphs), environment, "");
  m.WriteWord(foreground_, PspParent, foreground_);
  dos_.Files().SetUpStandardHandles(foreground_);
  dos_.SetCurrentPsp(foreground_);
  dos_.SetDta(MakeFarPtr(foreground_, PspCommandTail));
}

void Processes::BuildPsp(uint16_t psp, uint16_t top, uint16_t environment, const std::string& tail) {
  Machine& m = dos_.Pc();
  const uint8_t zero[256] = {};
  m.WriteBlock(psp, 0, zero, sizeof zero);
  m.WriteBlock(psp, PspInt20, "\xCD\x20", 2);
  m.WriteWord(psp, PspMemoryTop, top);
  m.WriteFarPtr(psp, PspTerminateVector, m.Vector(0x22));
  m.WriteFarPtr(psp, PspBreakVector, m.Vector(0x23));
  m.WriteFarPtr(psp, PspCriticalErrorVector, m.Vector(0x24));
  m.WriteWord(psp, PspParent, dos_.CurrentPsp());
  m.WriteWord(psp, PspEnvironment, environment);
  m.WriteFarPtr(psp, PspPrevious, FarPtr{0xFFFF, 0xFFFF});
  m.WriteByte(psp, PspVersion, dos_.Options().Major);
  m.WriteByte(psp, PspVersion + 1, dos_.Options().Minor);
  m.WriteBlock(psp, PspDosCall, "\xCD\x21\xCB", 3);
  m.WriteBlock(psp, PspFcb1 + 1, "           ", 11);
  m.WriteBlock(psp, PspFcb2 + 1, "           ", 11);
  uint8_t result = 0;
  size_t used = dos_.Fcbs().Parse(tail, 1, psp, PspFcb1, result);
  dos_.Fcbs().Parse(tail.substr(used), 1, psp, PspFcb2, result);
  std::string text = tail.substr(0, 126);
  m.WriteByte(psp, PspCommandTail, static_cast<uint8_t>(text.size()));
  m.WriteBlock(psp, PspCommandTail + 1, text.data(), text.size());
  m.WriteByte(psp, static_cast<uint16_t>(PspCommandTail + 1 + text.size()), '\r');
}

// A copy of the parent's strings, then the word 1 and the program's path.
uint16_t Processes::CopyEnvironment(uint16_t from, const std::string& programPath, uint16_t owner,
                                    uint16_t& error) {
  Machine& m = dos_.Pc();
  std::string strings;
  for (uint16_t at = 0; at < 0x7FFF; ++at) {
    strings += static_cast<char>(m.ReadByte(from, at));
    if (strings.size() >= 2 && strings[strings.size() - 1] == '\0' && strings[strings.size() - 2] == '\0') break;
    if (strings.size() == 1 && strings[0] == '\0') {
      strings += '\0';
      break;
    }
  }
  // From DOS 3 on the program's path follows the strings, after a count of 1.
  if (dos_.Options().Major >= 3) strings += std::string("\x01\0", 2) + programPath + '\0';
  DosMemory::Result block = dos_.Memory().Allocate(static_cast<uint16_t>((strings.size() + 15) / 16), owner);
  error = block.Error;
  if (error == 0) m.WriteBlock(block.Segment, 0, strings.data(), strings.size());
  return block.Segment;
}

uint16_t Processes::Load(const std::string& dosPath, const std::string& tail, uint16_t environment, uint16_t& psp) {
  DriveC::Path path = dos_.Drive().Resolve(dosPath);
  if (path.Error != 0) return path.Error;
  if (path.Device || !dos_.Drive().Exists(path.Dos) || dos_.Drive().IsDirectory(path.Dos)) return ErrorFileNotFound;
  std::ifstream file(path.Host, std::ios::binary);
  std::vector<char> image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (image.size() >= 2 && image[0] == 'M' && image[1] == 'Z') {
    dos_.Pc().ReportUnsupported("EXE program " + path.Dos);
    return ErrorInvalidFormat;
  }
  if (image.size() > 0xFE00) return ErrorNotEnoughMemory;

  uint16_t parent = dos_.CurrentPsp();
  uint16_t error = 0;
  uint16_t source = environment != 0 ? environment : dos_.Pc().ReadWord(parent, PspEnvironment);
  uint16_t newEnvironment = CopyEnvironment(source, path.Dos, OwnerDos, error);
  if (error != 0) return error;
  DosMemory& memory = dos_.Memory();
  uint16_t largest = memory.Allocate(0xFFFF, 0).Largest;
  uint16_t needed = static_cast<uint16_t>((ComOrigin + image.size() + 0x100 + 15) / 16);  // and 256 bytes of stack
  if (largest < needed) {
    memory.Free(newEnvironment);
    return ErrorNotEnoughMemory;
  }
  psp = memory.Allocate(largest, OwnerDos).Segment;
  // The owner's name goes into the memory headers from DOS 4 on; before, the
  // header's name bytes stay as they were.
  std::string name = BaseName(path.Dos);
  const char* owner = dos_.Options().Major >= 4 ? name.c_str() : nullptr;
  memory.SetOwner(psp, psp, owner);
  memory.SetOwner(newEnvironment, psp, owner);
  BuildPsp(psp, static_cast<uint16_t>(psp + largest), newEnvironment, tail);
  dos_.Files().InheritHandles(parent, psp);
  dos_.Pc().WriteBlock(psp, ComOrigin, image.data(), image.size());

  // A .COM starts with every segment register at its PSP, IP 100h, and a
  // zero word on the stack, so that a near RET reaches the INT 20h at 0000h.
  uint32_t bytes = static_cast<uint32_t>(largest) * 16;
  Registers r;
  r.CS = r.DS = r.ES = r.SS = psp;
  r.IP = ComOrigin;
  r.SP = bytes >= 0x10000 ? 0xFFFE : static_cast<uint16_t>(bytes - 2);
  r.CX = 0x00FF;
  r.DX = psp;
  r.SI = ComOrigin;
  r.DI = r.SP;
  r.Flags = FlagInterrupt;
  dos_.Pc().WriteWord(psp, r.SP, 0);
  dos_.Pc().SetRegs(r);
  dos_.SetCurrentPsp(psp);
  dos_.SetDta(MakeFarPtr(psp, PspCommandTail));
  return 0;
}

uint16_t Processes::StartFromTest(const std::string& dosPath, const std::string& tail) {
  FarPtr dta = dos_.Dta();
  uint16_t parent = dos_.CurrentPsp();
  uint16_t psp = 0;
  uint16_t error = Load(dosPath, tail, 0, psp);
  if (error != 0) return error;
  running_.push_back(Exec{psp, parent, dta, dos_.CallDepth(), dos_.Pc().ContinuationDepth(), true});
  return 0;
}

ProgramEnd Processes::TakeEnd() {
  ProgramEnd end = end_;
  end_ = ProgramEnd{};
  return end;
}

void Processes::Execute(Registers r) {
  if (r.AL != 0x00) {
    dos_.Unsupported(r);
    return dos_.Fail(r, ErrorInvalidFunction);
  }
  Machine& m = dos_.Pc();
  std::string path = m.ReadString(r.DS, r.DX, 128);
  FarPtr tailAt = m.ReadFarPtr(r.ES, static_cast<uint16_t>(r.BX + 2));
  uint8_t length = m.ReadByte(tailAt.Segment, tailAt.Offset);
  std::string tail(length, ' ');
  m.ReadBlock(tailAt.Segment, static_cast<uint16_t>(tailAt.Offset + 1), tail.data(), length);
  FarPtr fcb1 = m.ReadFarPtr(r.ES, static_cast<uint16_t>(r.BX + 6));
  FarPtr fcb2 = m.ReadFarPtr(r.ES, static_cast<uint16_t>(r.BX + 10));

  uint16_t parent = dos_.CurrentPsp();
  FarPtr dta = dos_.Dta();
  FarPtr returnAddress = m.ReadFarPtr(r.SS, r.SP);
  m.WriteWord(parent, PspSavedSp, r.SP);
  m.WriteWord(parent, PspSavedSs, r.SS);
  // The child's PSP keeps the parent's return address as its INT 22h.
  FarPtr terminateVector = m.Vector(0x22);
  m.SetVector(0x22, returnAddress);
  uint16_t psp = 0;
  uint16_t error = Load(path, tail, m.ReadWord(r.ES, r.BX), psp);
  if (error != 0) {
    m.SetVector(0x22, terminateVector);
    return dos_.Fail(r, error);
  }
  uint8_t block[16];
  if (!IsNil(fcb1)) {
    m.ReadBlock(fcb1.Segment, fcb1.Offset, block, sizeof block);
    m.WriteBlock(psp, PspFcb1, block, sizeof block);
  }
  if (!IsNil(fcb2)) {
    m.ReadBlock(fcb2.Segment, fcb2.Offset, block, sizeof block);
    m.WriteBlock(psp, PspFcb2, block, sizeof block);
  }
  running_.push_back(Exec{psp, parent, dta, dos_.CallDepth(), m.ContinuationDepth(), false});
  // The parent's call waits in the DOS, but InDOS is not raised for it while the child runs.
  dos_.LowerInDosOfCurrentCall();
}

void Processes::Terminate(uint8_t code, EndType type, uint16_t keepParagraphs) {
  Machine& m = dos_.Pc();
  uint16_t psp = dos_.CurrentPsp();
  if (psp == foreground_) {  // the test's own program: its call ends, the program stays
    dos_.DropCalls(0);
    m.DropContinuations(0);
    end_ = ProgramEnd{true, psp, code, type, 0};
    return m.Stop(StopReason::ProgramEnded);
  }
  if (type == EndType::Resident) {
    const uint16_t had = dos_.Memory().SizeOf(psp);
    const uint16_t keep = std::max(keepParagraphs, MinimumResidentParagraphs);
    dos_.Memory().Resize(psp, keep);
    // The emulator keeps the translations of the code that ran in the part
    // given back (an installer); while they live, every write to their pages
    // (the resident part's stacks just below) takes its slow path.
    if (had > keep) m.CodeChanged(Linear(static_cast<uint16_t>(psp + keep), 0), (had - keep) * 16u);
  } else {
    dos_.Files().CloseAll(psp);
    dos_.Memory().FreeOwnedBy(psp);
  }
  // DOS goes on at the program's terminate address, which a resident program
  // may have put in place of the one DOS stored there.
  const FarPtr terminateAddress = m.ReadFarPtr(psp, PspTerminateVector);
  m.SetVector(0x22, terminateAddress);
  m.SetVector(0x23, m.ReadFarPtr(psp, PspBreakVector));
  m.SetVector(0x24, m.ReadFarPtr(psp, PspCriticalErrorVector));
  returnCode_ = static_cast<uint16_t>(static_cast<uint8_t>(type) << 8 | code);
  uint16_t kept = type == EndType::Resident ? std::max(keepParagraphs, MinimumResidentParagraphs) : 0;

  if (running_.empty() || running_.back().Child != psp) {
    // Nobody waits for this program: the run ends here.
    dos_.SetCurrentPsp(m.ReadWord(psp, PspParent));
    dos_.DropCalls(0);
    m.DropContinuations(0);
    end_ = ProgramEnd{true, psp, code, type, kept};
    return EndRunAt(terminateAddress);
  }
  Exec exec = running_.back();
  running_.pop_back();
  dos_.SetCurrentPsp(exec.Parent);
  dos_.SetDta(exec.ParentDta);
  dos_.DropCalls(exec.CallDepth);
  m.DropContinuations(exec.ContinuationDepth);
  if (exec.FromTest) {
    end_ = ProgramEnd{true, psp, code, type, kept};
    return EndRunAt(terminateAddress);
  }
  // The parent's EXEC returns through the terminate address: its own return
  // address, unless something was put in its place.
  Registers parent = dos_.CurrentCall().Entry;
  m.WriteFarPtr(parent.SS, parent.SP, terminateAddress);
  m.SetRegs(parent);
  dos_.Succeed(parent);
}

// The run of a program the test started ends at the DOS's own INT 22h (see
// DosKernel); another terminate address runs first and goes on to it.
void Processes::EndRunAt(FarPtr terminateAddress) {
  Machine& m = dos_.Pc();
  if (SameFarPtr(terminateAddress, dos_.RunEndAddress())) return m.Stop(StopReason::ProgramEnded);
  m.Jump(terminateAddress.Segment, terminateAddress.Offset);
}

void Processes::ReturnCode(Registers r) {
  r.AX = returnCode_;
  returnCode_ = 0;
  dos_.Succeed(r);
}

}  // namespace testbed
