// VUZ's keywords: the command line reads them, the settings screen shows
// each setting with the keyword that changes it.
#pragma once
#include <stdint.h>

#include "capture/commands.h"

// The row of the settings screen a switch is shown in.
enum class SettingsRow : uint8_t { Columns, Monitors, Sound, ReadWrite, FailedCalls, Origin };

// A setting that takes ON or OFF: read with Read, changed with Set. A
// monitor's selector goes in AL and the value in BL; any other setting's
// value goes in AL.
struct SwitchKeyword {
  const char* Name;
  SettingsRow Row;
  uint8_t Read;
  uint8_t Set;
  uint8_t Selector;
};

// In the order the screen shows them within a row.
inline constexpr SwitchKeyword SwitchKeywords[] = {
    {"TIME", SettingsRow::Columns, Command::ReadShowTime, Command::SetShowTime, 0},
    {"DATE", SettingsRow::Columns, Command::ReadShowDate, Command::SetShowDate, 0},
    {"INTNUM", SettingsRow::Columns, Command::ReadShowInterruptNumber, Command::SetShowInterruptNumber, 0},
    {"FNNUM", SettingsRow::Columns, Command::ReadShowFunctionNumber, Command::SetShowFunctionNumber, 0},
    {"SOUND", SettingsRow::Sound, Command::ReadSoundOn, Command::SetSoundOn, 0},
    {"READWRITE", SettingsRow::ReadWrite, Command::ReadReadWriteLogging, Command::SetReadWriteLogging, 0},
    {"FAILED", SettingsRow::FailedCalls, Command::ReadFailedCallLogging, Command::SetFailedCallLogging, 0},
    {"INT11", SettingsRow::Monitors, Command::ReadMonitor, Command::SetMonitor, MonitorSelector::Int11},
    {"INT12", SettingsRow::Monitors, Command::ReadMonitor, Command::SetMonitor, MonitorSelector::Int12},
    {"INT25", SettingsRow::Monitors, Command::ReadMonitor, Command::SetMonitor, MonitorSelector::Int25},
    {"INT26", SettingsRow::Monitors, Command::ReadMonitor, Command::SetMonitor, MonitorSelector::Int26},
    {"CALLER", SettingsRow::Origin, Command::ReadShowCaller, Command::SetShowCaller, 0},
    {"PROGRAM", SettingsRow::Origin, Command::ReadShowProgram, Command::SetShowProgram, 0},
};

// The keywords that take a value.
inline constexpr char RepeatKeyword[] = "REPEAT";  // a decimal number of alike lines
inline constexpr char FileKeyword[] = "FILE";      // the log file's name
inline constexpr char WatchKeyword[] = "WATCH";    // interrupt numbers in hex
inline constexpr uint8_t WatchLimit = 8;           // watches the resident copy has
inline constexpr char OnlyKeyword[] = "ONLY";      // a program's name, "+" after it, or "*"
