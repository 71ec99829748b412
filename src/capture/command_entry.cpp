// The command entry: one command a call, number in AH, arguments and results
// in the caller's registers and in a counted text at DS:DX.
#include "capture/command_entry.h"

#include "capture/call_origin.h"
#include "capture/function_options.h"
#include "capture/hotkey_actions.h"
#include "capture/log_file.h"
#include "capture/logged_functions.h"
#include "capture/resident_settings.h"
#include "decode/function_names.h"
#include "monitors/watch.h"
#include "platform/cpu.h"
#include "platform/dos_services.h"
#include "platform/sections.h"
#include "resident/manager_state.h"
#include "resident/popup_run.h"
#include "resident/popups.h"
#include "resident/psp_calls.h"
#include "resident/residency.h"

namespace {

constexpr uint8_t TextLimit = Command::TextBufferSize - 1;

// The caller's counted text buffer at DS:DX.
FarPtr CallerText(const RegisterFrame& frame) { return MakeFarPtr(frame.DS, frame.DX); }

void ReadText(const RegisterFrame& frame, const CountedText& text) {
  const FarPtr buffer = CallerText(frame);
  const uint8_t length = text.Length < TextLimit ? text.Length : TextLimit;
  PokeByte(buffer, length);
  for (uint8_t i = 0; i != length; ++i) PokeByte(FarAdvance(buffer, static_cast<uint16_t>(i + 1)), static_cast<uint8_t>(text.Chars()[i]));
}

// The caller's counted text into `into`, cut to what it holds.
void SetText(const RegisterFrame& frame, CountedText& into) {
  const FarPtr text = CallerText(frame);
  const uint8_t length = PeekByte(text);
  ClearText(into);
  for (uint8_t i = 0; i != length && i != TextLimit; ++i) AppendChar(into, static_cast<char>(PeekByte(FarAdvance(text, static_cast<uint16_t>(i + 1)))));
}

// The monitor switch a selector of ReadMonitor and SetMonitor names, or none.
Boolean* MonitorSwitch(uint8_t selector) {
  ResidentSettingsRecord& s = ResidentSettings;
  switch (selector) {
    case MonitorSelector::Int11:
      return &s.Int11Logging;
    case MonitorSelector::Int12:
      return &s.Int12Logging;
    case MonitorSelector::Int25:
      return &s.Int25Logging;
    case MonitorSelector::Int26:
      return &s.Int26Logging;
    default:
      return nullptr;
  }
}

void ClearLogQuietly(RegisterFrame& frame) {
  const ShieldFromTermination shield;
  const Boolean sound = ResidentSettings.SoundOn;
  ResidentSettings.SoundOn = 0;
  ClearLogFile(frame);
  ResidentSettings.SoundOn = sound;
}

// In the resident copy's own process, so that the unload releases its
// handles and memory, not the caller's. Removed: DX:BX = the lines that did
// not reach the log file.
bool UnloadCopy(RegisterFrame& frame) {
  const ShieldFromTermination shield;
  const uint16_t caller = GetPspAnyTime();
  SetPspAnyTime(ProgramPsp);
  uint32_t unwritten;
  const bool removed = UnloadLogger(unwritten);
  SetPspAnyTime(caller);
  if (removed) {
    frame.BX = static_cast<uint16_t>(unwritten);
    frame.DX = static_cast<uint16_t>(unwritten >> 16);
  }
  return removed;
}

// A command's work on the caller's registers, with the operand its entry in
// the table gives: the offset of the setting it reads or sets, of the
// function option set it reads, or whether it selects or deselects.
using CommandRoutine = void (*)(RegisterFrame& frame, uint8_t operand);

struct CommandDefinition {
  CommandRoutine Run;  // nullptr: a number that is not a command
  uint8_t Operand;
} __attribute__((packed));

static_assert(sizeof(ResidentSettingsRecord) <= 0x100 && sizeof(FunctionOptionsRecord) <= 0x100);

Boolean& SettingAt(uint8_t offset) { return reinterpret_cast<Boolean*>(&ResidentSettings)[offset]; }

const FunctionSet& OptionSetAt(uint8_t offset) {
  return *reinterpret_cast<const FunctionSet*>(reinterpret_cast<const uint8_t*>(&FunctionOptions) + offset);
}

void ReadSetting(RegisterFrame& frame, uint8_t offset) { frame.AL = SettingAt(offset); }

// Any setting: those the INT 21h hook depends on are in its bit table too.
void SetSetting(RegisterFrame& frame, uint8_t offset) {
  SettingAt(offset) = frame.AL;
  UpdateLoggedFunctions();
}

void ReadOption(RegisterFrame& frame, uint8_t offset) { frame.AL = InSet(OptionSetAt(offset), frame.AL); }

void SelectFunction(RegisterFrame& frame, uint8_t selected) {
  PutInSet(FunctionOptions.Selected, frame.AL, selected);
  UpdateLoggedFunctions();
}

void ReadLogFileName(RegisterFrame& frame, uint8_t) { ReadText(frame, LogFileName); }

void SetLogFileNameCommand(RegisterFrame& frame, uint8_t) { SetText(frame, LogFileName); }

void ReadOnlyFilter(RegisterFrame& frame, uint8_t) { ReadText(frame, OnlyFilter); }

void SetOnlyFilter(RegisterFrame& frame, uint8_t) { SetText(frame, OnlyFilter); }

void ReadRepeatLimit(RegisterFrame& frame, uint8_t) { frame.BX = ResidentSettings.RepeatLimit; }

void SetRepeatLimit(RegisterFrame& frame, uint8_t) { ResidentSettings.RepeatLimit = frame.BX; }

void ClearLog(RegisterFrame& frame, uint8_t) { ClearLogQuietly(frame); }

void UnloadCommand(RegisterFrame& frame, uint8_t) { frame.AL = UnloadCopy(frame) ? 1 : 0; }

void Answer(RegisterFrame& frame, uint8_t) { frame.AL = 0; }

void ReadFunctionName(RegisterFrame& frame, uint8_t) {
  FixedText<TextLimit> name;
  FunctionName(name, frame.AL, NoSubfunction);
  ReadText(frame, name);
}

void ReadMonitor(RegisterFrame& frame, uint8_t) {
  if (Boolean* s = MonitorSwitch(frame.AL)) frame.AL = *s;
}

void SetMonitor(RegisterFrame& frame, uint8_t) {
  if (Boolean* s = MonitorSwitch(frame.AL)) *s = frame.BL;
}

#define SETTING(field) __builtin_offsetof(ResidentSettingsRecord, field)
#define OPTION(field) __builtin_offsetof(FunctionOptionsRecord, field)

// By command number (AH); see capture/commands.h.
constexpr CommandDefinition Commands[] = {
    {nullptr, 0},
    {ReadSetting, SETTING(ShowTime)},                  // 1
    {SetSetting, SETTING(ShowTime)},                   // 2
    {nullptr, 0},                                      // 3
    {nullptr, 0},                                      // 4
    {ReadSetting, SETTING(ShowDate)},                  // 5
    {SetSetting, SETTING(ShowDate)},                   // 6
    {ReadLogFileName, 0},                              // 7
    {SetLogFileNameCommand, 0},                        // 8
    {ReadRepeatLimit, 0},                              // 9
    {SetRepeatLimit, 0},                               // 10
    {ClearLog, 0},                                     // 11
    {UnloadCommand, 0},                                // 12
    {Answer, 0},                                       // 13
    {SelectFunction, 1},                               // 14
    {SelectFunction, 0},                               // 15
    {ReadOption, OPTION(Loggable)},                    // 16
    {ReadOption, OPTION(Selected)},                    // 17
    {ReadOption, OPTION(DefaultSelected)},             // 18
    {ReadFunctionName, 0},                             // 19
    {ReadSetting, SETTING(ShowInterruptNumber)},       // 20
    {SetSetting, SETTING(ShowInterruptNumber)},        // 21
    {ReadSetting, SETTING(ShowFunctionNumber)},        // 22
    {SetSetting, SETTING(ShowFunctionNumber)},         // 23
    {ReadSetting, SETTING(ShowFunctionNumber)},        // 24, the same as 22
    {SetSetting, SETTING(ShowFunctionNumber)},         // 25, the same as 23
    {ReadMonitor, 0},                                  // 26
    {SetMonitor, 0},                                   // 27
    {ReadSetting, SETTING(SoundOn)},                   // 28
    {SetSetting, SETTING(SoundOn)},                    // 29
    {ReadSetting, SETTING(ReadWriteLogging)},          // 30
    {SetSetting, SETTING(ReadWriteLogging)},           // 31
    {ReadSetting, SETTING(FailedCallLogging)},         // 32
    {SetSetting, SETTING(FailedCallLogging)},          // 33
    {ReadSetting, SETTING(LoggingOn)},                 // 34; only the L hotkey sets it
    {ReadSetting, SETTING(ShowCaller)},                // 35
    {SetSetting, SETTING(ShowCaller)},                 // 36
    {ReadSetting, SETTING(ShowProgram)},               // 37
    {SetSetting, SETTING(ShowProgram)},                // 38
    {ReadOnlyFilter, 0},                               // 39
    {SetOnlyFilter, 0},                                // 40
    {WatchCommand, 0},                                 // 41
    {UnwatchCommand, 0},                               // 42
    {ReadWatchCommand, 0},                             // 43
};

#undef SETTING
#undef OPTION

static_assert(sizeof Commands / sizeof Commands[0] == Command::ReadWatch + 1);

// A number that is not a command changes nothing. Popups come back on,
// unless the command unloaded the copy: then they stay off for good.
InterruptResult RunCommand(RegisterFrame& frame) {
  DisablePopups();  // before interrupts come on: no popup starts meanwhile
  EnableInterrupts();
  if (frame.AH < sizeof Commands / sizeof Commands[0]) {
    const CommandDefinition& command = Commands[frame.AH];
    if (command.Run != nullptr) command.Run(frame, command.Operand);
  }
  if (ManagerInstalled) EnablePopups();
  return InterruptResult::Return;
}

constinit uint8_t UnsharedBusy = 0;

}  // namespace

extern "C" {
constinit InterruptEntryPoint CommandEntryPoint{&RunCommand, HotkeyStack + HotkeyStackSize, &UnsharedBusy, nullptr};
}

InstallerCode void ShareStackWithPopup(uint8_t popup) { CommandEntryPoint.Busy = PopupStarts[popup - 1].Busy; }
