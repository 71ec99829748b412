// What VUZ-TSR.COM and VUZ.COM print, and the heading VUZ-TSR.COM writes
// into its log, as the tests on the testbed and in DOSBox expect them. The
// texts are written out here as the programs must show them, not taken from
// the programs' code.
#pragma once
#include <stdint.h>

#include <sstream>
#include <string>
#include <vector>

namespace expected {

// VUZ-TSR.COM: the banner every run starts with, and the usage text.
inline const std::string Banner = "VUZ-TSR 2.1 (7/91) - Vorn I/O logger   Type \"VUZ ?\" for syntax\r\n\r\n";
inline const std::string Usage =
    "\r\n"
    "VUZ-TSR [<filename>] [/L] [/U]\r\n"
    "\r\n"
    "  /L - Make logging off when installing VUZ-TSR\r\n"
    "  /U - Uninstall VUZ-TSR.\r\n"
    "\r\n"
    "Run VUZ to set other parameters, or use these hotkeys as shortcuts:\r\n"
    "\r\n"
    "  LeftShift-RightShift-L toggles logging (default ON)\r\n"
    "  LeftShift-RightShift-C clears log file\r\n"
    "  LeftShift-RightShift-U unloads VUZ from memory\r\n"
    "\r\n";

// The questions about an existing log file, without the answer's echo.
inline std::string ExistsQuestion(const std::string& name) {
  return "File " + name + " already exists; append, erase & overwrite, or cancel (a/e/c)?";
}
inline std::string ReadOnlyQuestion(const std::string& name) {
  return "File " + name + " is marked read-only; ok to make it read/write (y/n)?";
}

// The end of a successful installation: the usage, then where it logs.
inline std::string Installed(const std::string& name) { return Usage + "Logging to " + name + "\r\n"; }

// VUZ-TSR.COM /U and VUZ.COM UNLOAD, when the copy is gone.
inline const std::string Unloaded = "VUZ unloaded\r\n";

// A boxed line as the log draws it: the top border with a junction over
// every inner bar, the line, the bottom border, an empty line.
inline std::string Box(const std::string& line) {
  auto border = [&](char left, char right, char junction) {
    std::string b(line.size(), '\xC4');
    for (size_t i = 1; i + 1 < line.size(); ++i)
      if (line[i] == '\xB3') b[i] = junction;
    b.front() = left;
    b.back() = right;
    return b + "\r\n";
  };
  return border('\xDA', '\xBF', '\xC2') + line + "\r\n" + border('\xC0', '\xD9', '\xC1') + "\r\n";
}

// The heading of a log session with the settings a new copy starts with:
// interrupt and function numbers shown, no time or date. Appended to an
// existing file, the session box comes first.
inline std::string Heading(bool append) {
  std::string title = "\xB3In#\xB3" "Fn#\xB3Operation          \xB3Information sent -> returned";
  title.resize(79, ' ');
  title += '\xB3';
  const std::string session = append ? "\r\n" + Box("\xB3    New log session started    \xB3") : "";
  return session + Box(title);
}

// VUZ.COM: where the resident copy's code and data are, as its settings
// screen says: "upper memory" or "conventional memory", and the segment.
inline std::string ResidentPart(const std::string& where, uint16_t segment) {
  static const char Digits[] = "0123456789ABCDEF";
  std::string hex;
  for (int shift = 12; shift >= 0; shift -= 4) hex += Digits[(segment >> shift) & 0xF];
  return where + " (segment $" + hex + ")";
}

// VUZ.COM: the settings screen of a copy just installed onto C:\T.LOG, whose
// code and data are where `residentPart` says.
inline std::string SettingsOfANewCopy(const std::string& residentPart) {
  return "VUZ-TSR settings\r\n"
    "\r\n"
    "  Logging            ON  (LeftShift-RightShift-L switches it)\r\n"
    "  Log file           FILE C:\\T.LOG\r\n"
    "  Columns            TIME OFF  DATE OFF  INTNUM ON  FNNUM ON\r\n"
    "  Repeat limit       REPEAT 3  (alike lines kept before folding)\r\n"
    "  Monitors           INT11 ON  INT12 ON  INT25 ON  INT26 ON\r\n"
    "  Watching           WATCH none\r\n"
    "  Sound              SOUND ON\r\n"
    "  Handle read/write  READWRITE OFF\r\n"
    "  Failed calls       FAILED OFF\r\n"
    "  Resident part      " + residentPart + "\r\n"
    "  Who made the call  CALLER OFF  PROGRAM OFF  ONLY *\r\n"
    "  Functions          134 selected, in hex:\r\n"
    "    01-17 19 1B-1C 1F 21-30 32-33 35-36 38-43 45-47 4D-4F 56-57 59-5F 65 68 6C\r\n"
    "    B6 B8 BB-D7 DA-F3\r\n";
}

// VUZ.COM: the line after every refused argument, and its other messages.
inline const std::string NothingChanged = "Nothing was changed. Type VUZ ? for the syntax.\r\n";
inline const std::string NotResident = "VUZ-TSR is not resident. Install it first: VUZ-TSR [<filename>]\r\n";
inline const std::string UnloadRefused =
    "Unable to unload VUZ: a program started after it has taken over its interrupts.\r\n"
    "Remove that program first.\r\n";

// The lines of a text, each without its CR LF.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace expected
