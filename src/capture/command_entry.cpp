// The command entry: one command a call, number in AH, arguments and results
// in the caller's registers and in a counted text at DS:DX.
#include "capture/command_entry.h"

#include "capture/function_options.h"
#include "capture/hotkey_actions.h"
#include "capture/log_file.h"
#include "capture/resident_settings.h"
#include "decode/function_names.h"
#include "platform/cpu.h"
#include "platform/dos_services.h"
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

void SetLogFileName(const RegisterFrame& frame) {
  const FarPtr text = CallerText(frame);
  const uint8_t length = PeekByte(text);
  ClearText(LogFileName);
  for (uint8_t i = 0; i != length && i != TextLimit; ++i) AppendChar(LogFileName, static_cast<char>(PeekByte(FarAdvance(text, static_cast<uint16_t>(i + 1)))));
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

// The byte setting a plain read or set command works on: the read command,
// the set command (none for a setting only read here).
struct ByteCommand {
  uint8_t Read;
  uint8_t Set;
  Boolean ResidentSettingsRecord::*Setting;
};

constexpr uint8_t NoCommand = 0;

constexpr ByteCommand ByteCommands[] = {
    {Command::ReadShowTime, Command::SetShowTime, &ResidentSettingsRecord::ShowTime},
    {Command::ReadShowDate, Command::SetShowDate, &ResidentSettingsRecord::ShowDate},
    {Command::ReadShowInterruptNumber, Command::SetShowInterruptNumber, &ResidentSettingsRecord::ShowInterruptNumber},
    {Command::ReadShowFunctionNumber, Command::SetShowFunctionNumber, &ResidentSettingsRecord::ShowFunctionNumber},
    {Command::ReadShowFunctionNumberAgain, Command::SetShowFunctionNumberAgain, &ResidentSettingsRecord::ShowFunctionNumber},
    {Command::ReadSoundOn, Command::SetSoundOn, &ResidentSettingsRecord::SoundOn},
    {Command::ReadReadWriteLogging, Command::SetReadWriteLogging, &ResidentSettingsRecord::ReadWriteLogging},
    {Command::ReadFailedCallLogging, Command::SetFailedCallLogging, &ResidentSettingsRecord::FailedCallLogging},
    {Command::ReadLoggingOn, NoCommand, &ResidentSettingsRecord::LoggingOn},
};

bool ByteSetting(RegisterFrame& frame) {
  for (const ByteCommand& c : ByteCommands) {
    if (frame.AH == c.Read) {
      frame.AL = ResidentSettings.*c.Setting;
      return true;
    }
    if (c.Set != NoCommand && frame.AH == c.Set) {
      ResidentSettings.*c.Setting = frame.AL;
      return true;
    }
  }
  return false;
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

void Carry(RegisterFrame& frame) {
  FunctionOption& option = FunctionOptions[frame.AL];
  switch (frame.AH) {
    case Command::ReadLogFileName:
      ReadText(frame, LogFileName);
      break;
    case Command::SetLogFileName:
      SetLogFileName(frame);
      break;
    case Command::ReadRepeatLimit:
      frame.BX = ResidentSettings.RepeatLimit;
      break;
    case Command::SetRepeatLimit:
      ResidentSettings.RepeatLimit = frame.BX;
      break;
    case Command::ClearLog:
      ClearLogQuietly(frame);
      break;
    case Command::Answer:
      frame.AL = 0;
      break;
    case Command::SelectFunction:
      option.Selected = 1;
      break;
    case Command::DeselectFunction:
      option.Selected = 0;
      break;
    case Command::ReadLoggable:
      frame.AL = option.Loggable;
      break;
    case Command::ReadSelected:
      frame.AL = option.Selected;
      break;
    case Command::ReadDefaultSelected:
      frame.AL = option.DefaultSelected;
      break;
    case Command::ReadFunctionName: {
      FixedText<TextLimit> name;
      FunctionName(name, frame.AL, NoSubfunction);
      ReadText(frame, name);
      break;
    }
    case Command::ReadMonitor:
      if (Boolean* s = MonitorSwitch(frame.AL)) frame.AL = *s;
      break;
    case Command::SetMonitor:
      if (Boolean* s = MonitorSwitch(frame.AL)) *s = frame.BL;
      break;
    default:
      ByteSetting(frame);
  }
}

InterruptResult RunCommand(RegisterFrame& frame) {
  DisablePopups();  // before interrupts come on: no popup starts meanwhile
  EnableInterrupts();
  if (frame.AH == Command::Unload) {
    frame.AL = UnloadCopy(frame) ? 1 : 0;
    if (frame.AL) return InterruptResult::Return;  // popups stay off for good
  } else {
    Carry(frame);
  }
  EnablePopups();
  return InterruptResult::Return;
}

constinit uint8_t UnsharedBusy = 0;

}  // namespace

extern "C" {
constinit InterruptEntryPoint CommandEntryPoint{&RunCommand, HotkeyStack + HotkeyStackSize, &UnsharedBusy, nullptr};
}

void ShareStackWithPopup(uint8_t popup) { CommandEntryPoint.Busy = PopupStarts[popup].Busy; }
