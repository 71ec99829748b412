// A TSR built on the resident manager, for the tests: popups that append to
// a file, hotkeys with and without DOS, nesting, leaving a popup early, a
// command entry in the module chain. Command line: [name] [/F]. /F fails
// the start-up after the hooks are in (the exit handlers put them back);
// /U asks the resident copy of that name to unload.
#include "guest_output.h"
#include "installer/manager_install.h"
#include "installer/module_registration.h"
#include "installer/popup_definitions.h"
#include "installer/stay_resident.h"
#include "installer/vector_slots_setup.h"
#include "platform/dos_services.h"
#include "platform/exit_chain.h"
#include "platform/interrupt_entry.h"
#include "platform/sections.h"
#include "resident/manager_state.h"
#include "resident/module_chain.h"
#include "resident/popup_run.h"
#include "resident/popups.h"
#include "resident/residency.h"
#include "resident/vector_slots.h"
#include "shared/module_lookup.h"

extern "C" {
void GuestCommandEntry();
void GuestAbsoluteReadHook();
InterruptResult GuestCommand(RegisterFrame& frame);

// What the popups did, for the tests to read. The program itself never
// reads most of them: `used` keeps them and their stores through link-time
// optimisation.
[[gnu::used]] constinit uint16_t AppendRuns = 0;      // lines appended
[[gnu::used]] constinit uint16_t LastError = 0;       // AX of the last failed DOS call in a popup, 0: none
[[gnu::used]] constinit FarPtr PopupDta = {0, 0};     // the DTA and PSP a popup saw
[[gnu::used]] constinit uint16_t PopupPsp = 0;
[[gnu::used]] constinit uint16_t NoDosRuns = 0;
[[gnu::used]] constinit uint16_t NestedSeen = 0;      // appends that ran while SlowPopup waited
[[gnu::used]] constinit uint16_t AbandonReached = 0;
[[gnu::used]] constinit uint16_t AfterAbandon = 0;
[[gnu::used]] constinit uint16_t CtrlCRuns = 0;
constinit uint8_t AppendHandle = 0;
constinit uint8_t SlowHandle = 0;
constinit uint8_t AbandonHandle = 0;
constinit uint8_t ChangeAxHandle = 0;
constinit uint8_t CtrlCHandle = 0;
}

namespace {

constexpr FarPtr BdaTicks = MakeFarPtr(0x0040, 0x006C);
constexpr char PopupFile[] = "C:\\POPUP.TXT";

HandedToOthers constinit uint8_t ModuleNameText[9] = {8, 'G', 'U', 'E', 'S', 'T', 'M', 'G', 'R'};  // counted
ResidentStack char PopupStack[768];
ResidentStack char HotkeyStack[768];
ResidentStack char SlowStack[768];
ResidentStack char CommandStack[512];
constinit uint8_t CommandBusy = 0;
char AbandonDta[128];

void Append(const char* line, uint16_t length) {
  DosResult file = DosOpenFile(PopupFile, OpenReadWrite);
  if (!file.Ok) file = DosCreateFile(PopupFile, 0);
  if (!file.Ok) {
    LastError = file.Value;
    return;
  }
  DosSeekFile(file.Value, SeekOrigin::End, 0);
  const DosResult written = DosWriteFile(file.Value, line, length);
  if (!written.Ok) LastError = written.Value;
  DosCloseFile(file.Value);
  ++AppendRuns;
}

void AppendPopup(RegisterFrame&) {
  PopupDta = DosGetDta();
  PopupPsp = DosGetPsp();
  Append("append\r\n", 8);
}

void DosHotkey(RegisterFrame&) { Append("hotkey\r\n", 8); }

void NoDosHotkey(RegisterFrame&) { ++NoDosRuns; }

// Waits three ticks with dispatching allowed, after asking for AppendPopup,
// which then runs on top of it, inside the same DOS context.
void SlowPopup(RegisterFrame&) {
  const uint16_t before = AppendRuns;
  RequestPopup(AppendHandle, 18);
  const uint16_t start = PeekWord(BdaTicks);
  while (static_cast<uint16_t>(PeekWord(BdaTicks) - start) < 3) {
  }
  NestedSeen = static_cast<uint16_t>(AppendRuns - before);
}

// Every level that returns counts in AfterAbandon: none should. (The call
// goes through a pointer the compiler cannot see through, so that it keeps
// the code after it.)
void (*volatile Leave)() = AbandonPopup;
void Descend(uint8_t depth) {
  if (depth == 0) {
    ++AbandonReached;
    Leave();
  } else {
    Descend(static_cast<uint8_t>(depth - 1));
  }
  ++AfterAbandon;
}

// Changes what the tear-down must put back, then leaves from deep inside.
void AbandonPopupRoutine(RegisterFrame&) {
  DosSetDta(MakeFarPtr(OwnSegment(), NearOffset(AbandonDta)));
  DosSetBreak(1);
  Descend(5);
}

void ChangeAxPopup(RegisterFrame& interrupted) { interrupted.AX = 0x1234; }

// Asks DOS for the keyboard status while a Ctrl-C waits in the buffer.
void CtrlCPopup(RegisterFrame&) {
  RegisterFrame regs = ServiceFrame(0x0B00);
  DosCall(regs);
  ++CtrlCRuns;
}

}  // namespace

extern "C" {
constinit InterruptEntryPoint GuestCommandPoint{&GuestCommand, CommandStack + sizeof CommandStack, &CommandBusy, nullptr};
}

// AH = 1: request popup AL with BX ticks. AH = 2: unload, AL = 1 if done.
InterruptResult GuestCommand(RegisterFrame& frame) {
  EnableInterrupts();
  DisablePopups();
  if (frame.AH == 1) {
    EnablePopups();
    RequestPopup(frame.AL, frame.BX);
    return InterruptResult::Return;
  }
  if (frame.AH == 2) {
    const uint16_t caller = DosGetPsp();
    DosSetPsp(ProgramPsp);
    frame.AL = Unload() ? 1 : 0;
    DosSetPsp(caller);
    if (frame.AL) return InterruptResult::Return;
  }
  EnablePopups();
  return InterruptResult::Return;
}

namespace {

// The command line: a module name (up to 8 characters) and a switch.
InstallerCode char ReadCommandLine() {
  const uint8_t length = PeekByte(MakeFarPtr(OwnSegment(), 0x80));
  char option = 0;
  uint8_t name = 0;
  for (uint8_t i = 0; i < length; ++i) {
    const char c = static_cast<char>(PeekByte(MakeFarPtr(OwnSegment(), static_cast<uint16_t>(0x81 + i))));
    if (c == '/' && i + 1 < length) {
      option = static_cast<char>(PeekByte(MakeFarPtr(OwnSegment(), static_cast<uint16_t>(0x82 + i))));
      ++i;
    } else if (c != ' ' && name < 8) {
      ModuleNameText[++name] = static_cast<uint8_t>(c);
      ModuleNameText[0] = name;
    }
  }
  return option;
}

// Our own hooks go first, or they would make the resident copy's check fail.
InstallerCode void UnloadResidentCopy(FarPtr record) {
  RestoreAllVectors();
  RegisterFrame regs = ServiceFrame(0x0200);
  EmulateInterrupt(regs, ModuleEntry(record));
  Write(regs.AL ? InstallerText("unloaded\r\n") : InstallerText("refused\r\n"));
  Halt(0);
}

InstallerCode void Install() {
  const char option = ReadCommandLine();
  const bool fail = option == 'F';
  const FarPtr name = MakeFarPtr(OwnSegment(), NearOffset(ModuleNameText));
  if (option == 'U') {
    const FarPtr record = FindModule(name);
    if (IsNil(record)) {
      Write(InstallerText("not resident\r\n"));
      Halt(1);
    }
    UnloadResidentCopy(record);
  }
  if (ModuleInstalled(name)) {
    Write(InstallerText("already installed\r\n"));
    Halt(1);
  }
  RegisterModule(name, OwnHandler(GuestCommandEntry));
  bool ok = InstallVector(0x25, ABSOLUTE_READ_SLOT, OwnHandler(GuestAbsoluteReadHook)) && DefinePopup(AppendHandle, AppendPopup, PopupStack + sizeof PopupStack) &&
            DefineHotkey(0x031E, DosHotkey, HotkeyStack + sizeof HotkeyStack, true) &&
            DefineHotkey(0x0330, NoDosHotkey, HotkeyStack + sizeof HotkeyStack, false) &&
            DefinePopup(SlowHandle, SlowPopup, SlowStack + sizeof SlowStack) &&
            DefinePopup(AbandonHandle, AbandonPopupRoutine, PopupStack + sizeof PopupStack) &&
            DefinePopup(ChangeAxHandle, ChangeAxPopup, PopupStack + sizeof PopupStack) &&
            DefinePopup(CtrlCHandle, CtrlCPopup, PopupStack + sizeof PopupStack) &&
            // Ctrl and D: a mask of its own. Refused: scan code 00h, 59h, and B again.
            DefineHotkey(0x0420, NoDosHotkey, HotkeyStack + sizeof HotkeyStack, false) &&
            !DefineHotkey(0x0300, NoDosHotkey, HotkeyStack + sizeof HotkeyStack, false) &&
            !DefineHotkey(0x0359, NoDosHotkey, HotkeyStack + sizeof HotkeyStack, false) &&
            !DefineHotkey(0x0430, NoDosHotkey, HotkeyStack + sizeof HotkeyStack, false);
  if (ok && fail) ok = InstallVector(0x25, ABSOLUTE_READ_SLOT, OwnHandler(GuestAbsoluteReadHook));  // the slot is taken
  if (!ok) {
    Write(InstallerText("Error - Unable to install\r\n"));
    Halt(1);
  }
  EnablePopups();
  StayResident(MinResidentParagraphs(), 0);
  Write(InstallerText("Error - unable to go resident\r\n"));
  Halt(1);
}

}  // namespace

extern "C" [[noreturn]] InstallerCode void ProgramMain() {
  VectorSlotsStartup();
  ManagerStartup();
  Install();
  Halt(0);
}
