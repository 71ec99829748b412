// The log GROUPS.COM (group_calls.cpp) leaves behind a resident VUZ-TSR that
// logs failed calls, folds nothing and has the program's functions selected,
// when it runs after VUZ.COM refused a bad argument (exit code 2): one line
// per call, in the program's order, each written out from the function's
// name and Information text as the logger documents them. What one DOS
// answers differently from another (its disk, its faults) and what the
// program reports (where it was loaded, the memory, the clock) come in as
// parameters. Host side only.
#pragma once
#include <stdint.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "expected_texts.h"
#include "group_calls.h"

namespace group_calls {

// What a DOS answers that decides the text of a line.
struct DosAnswers {
  // 1Bh and 36h: drive C:
  unsigned SectorsPerCluster = 0;
  unsigned BytesPerSector = 0;
  unsigned Clusters = 0;
  unsigned FreeClusters = 0;
  // 4Dh: the return code of the program before (VUZ.COM, which ended with
  // 4Ch and code 2) is given once, 0 after that
  bool ClearsReturnCode = false;
  // 27h of 3 records from the last record of the file: ret CX, the records read
  unsigned RecordsReadAtEnd = 0;
  // 17h with an extended FCB renames FCBNEW.DAT as FCBTHREE.DAT
  bool RenamesWithExtendedFcb = false;
  // 44h/00h: the device information word of a file just created
  uint16_t NewFileInformation = 0;
  // 44h/0Ah on a file handle: answered, rather than failed as an invalid function
  bool AnswersHandleRemote = false;
  // 59h: class (BH), suggested action (BL) and locus (CH) after errors 8 and 9
  uint8_t NotEnoughMemory[3] = {};
  uint8_t InvalidBlock[3] = {};
};

// The values the program printed ("NAME=XXXX" lines), by name.
using Reported = std::map<std::string, uint16_t>;

inline Reported ReadReport(const std::string& output) {
  Reported values;
  for (const std::string& line : expected::Lines(output)) {
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    values[line.substr(0, equals)] = static_cast<uint16_t>(std::stoul(line.substr(equals + 1, 4), nullptr, 16));
  }
  return values;
}

inline constexpr const char* ReportedNames[] = {"PSP",    "DPB1F",  "DPB1FOFF", "DPB32", "DPB32OFF",  "V60SEG",
                                                "V60OFF", "TIMECX", "TIMEDX",   "BLOCK", "LARGEST48", "LARGEST4A"};

inline std::string Hex(unsigned value, int digits) {
  char text[9];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

inline std::string Dec(unsigned value) { return std::to_string(value); }

inline std::string Thousands(uint32_t value) {
  std::string digits = std::to_string(value);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), ",");
  return digits;
}

inline std::string TwoDigits(unsigned value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// One line of the log: " $21 $" and the function number, the name in a
// column of 20 with "*" for its ninth character when the call failed, the
// Information text; cut, as every line, to 99 characters.
inline std::string Line(uint8_t function, const std::string& name, const std::string& information,
                        bool failed = false) {
  std::string operation = name + std::string(20 - name.size(), ' ');
  if (failed) operation[8] = '*';
  return (" $21 $" + Hex(function, 2) + " " + operation + information).substr(0, 99) + "\r\n";
}

inline std::string Failed(uint8_t function, const std::string& name, const std::string& information) {
  return Line(function, name, information, true);
}

// The lines of the whole run, after the log's heading.
inline std::string ExpectedLog(const DosAnswers& dos, const Reported& reported) {
  auto value = [&reported](const char* name) { return reported.at(name); };
  auto far = [](unsigned segment, unsigned offset) { return "$" + Hex(segment, 4) + ":" + Hex(offset, 4); };
  const unsigned psp = value("PSP");
  const std::string own = Hex(psp, 4);
  const std::string fcbAt = "FCB at " + far(psp, FcbAt);
  const std::string freeSpace =
      Thousands(static_cast<uint32_t>(dos.SectorsPerCluster) * dos.FreeClusters * dos.BytesPerSector) + " bytes";
  auto errorClass = [](const uint8_t (&values)[3]) {
    return "BH=$" + Hex(values[0], 2) + ", BL=$" + Hex(values[1], 2) + ", CH=$" + Hex(values[2], 2);
  };
  const unsigned block = value("BLOCK");
  const unsigned vectorSegment = value("V60SEG"), vectorOffset = value("V60OFF");
  const unsigned timeCx = value("TIMECX"), timeDx = value("TIMEDX");
  const std::string time = TwoDigits(timeCx >> 8) + ":" + TwoDigits(timeCx & 0xFF) + ":" + TwoDigits(timeDx >> 8) +
                           "." + TwoDigits(timeDx & 0xFF);
  const std::vector<std::string> lines = {
      // drives and the disk transfer area
      Line(0x1A, "Set Disk X-fer Addr", far(psp, DtaAt)),
      Line(0x2F, "Get Disk X-fer Addr", "-> " + far(psp, DtaAt)),
      Line(0x0D, "Reset Disk", ""),
      Line(0x0E, "Select Disk", "Physical drive C:"),
      Line(0x19, "Get Current Disk", "-> Physical drive C:"),
      Line(0x1B, "Get Def. Drive Data",
           "-> " + Dec(dos.SectorsPerCluster) + " scts/clst, " + Dec(dos.BytesPerSector) + " byts/sctr, " +
               Dec(dos.Clusters) + " clsts/drv, FAT ID $F8"),
      Line(0x1C, "Get Drive Data", "Logical drive C:"),
      Line(0x1C, "Get Drive Data", "(Default logical drive)"),
      Line(0x1F, "Get Def Param Block", "(For current disk) -> " + far(value("DPB1F"), value("DPB1FOFF"))),
      Line(0x32, "Get Disk's DPB Ptr", "(Default logical drive) -> " + far(value("DPB32"), value("DPB32OFF"))),
      Line(0x36, "Get Free Diskspace", "Default drive -> " + freeSpace),
      Line(0x36, "Get Free Diskspace", "Drive 3 -> " + freeSpace),
      Line(0x36, "Get Free Diskspace", "Drive 9 -> (Invalid drive)"),
      // FCBONE.DAT through a normal FCB: record numbers as DOS left them
      Line(0x29, "Parse File Name", "  C:FCBONE.DAT"),
      Line(0x0F, "FCB Open File", "FCBONE.DAT (not found)"),
      Line(0x16, "FCB Create File", "FCBONE.DAT (file created)"),
      Line(0x15, "FCB Seq. Write", "FCBONE.DAT, 1th 128-byte record (successful write)"),
      Line(0x15, "FCB Seq. Write", "FCBONE.DAT, 2th 128-byte record (successful write)"),
      Line(0x15, "FCB Seq. Write", "FCBONE.DAT, 3th 128-byte record (successful write)"),
      Line(0x10, "FCB Close File", "FCBONE.DAT (found & closed)"),
      Line(0x0F, "FCB Open File", "FCBONE.DAT (found & opened)"),
      Line(0x23, "FCB Get File Size", "FCBONE.DAT, 3 128-byte records (file found)"),
      Line(0x14, "FCB Seq. Read", "FCBONE.DAT, 1th 128-byte record (successful read)"),
      Line(0x24, "FCB Set Rel. Record", "FCBONE.DAT, 1th 128-byte record"),
      Line(0x21, "FCB Random Read", "FCBONE.DAT, 2th 128-byte record (successful read)"),
      Line(0x22, "FCB Random Write", "FCBONE.DAT, 5th 128-byte record (successful write)"),
      Line(0x27, "FCB Rndm Block Read", "4 records, " + fcbAt + " -> all records read"),
      Line(0x27, "FCB Rndm Block Read",
           "3 records, " + fcbAt + " -> " + Dec(dos.RecordsReadAtEnd) + " recs read, end of file"),
      Line(0x28, "FCB Rndm Blck Write", "2 records, " + fcbAt + " -> all records written"),
      Line(0x21, "FCB Random Read", "FCBONE.DAT, 10th 100-byte record (partial record read)"),
      Line(0x27, "FCB Rndm Block Read", "2 records, " + fcbAt + " -> 2 recs read, Partial rec read at EOF"),
      Line(0x14, "FCB Seq. Read", "FCBONE.DAT, 8th 128-byte record (end of file)"),
      Line(0x10, "FCB Close File", "FCBONE.DAT (found & closed)"),
      // FCBTWO.DAT through an extended FCB
      Line(0x16, "FCB Create File", "FCBTWO.DAT (file created)"),
      Line(0x15, "FCB Seq. Write", "FCBTWO.DAT, 1th 128-byte record (successful write)"),
      Line(0x15, "FCB Seq. Write", "FCBTWO.DAT, 2th 128-byte record (successful write)"),
      Line(0x14, "FCB Seq. Read", "FCBTWO.DAT, 1th 128-byte record (successful read)"),
      Line(0x24, "FCB Set Rel. Record", "FCBTWO.DAT, 1th 128-byte record"),
      Line(0x21, "FCB Random Read", "FCBTWO.DAT, 1th 128-byte record (successful read)"),
      Line(0x22, "FCB Random Write", "FCBTWO.DAT, 2th 128-byte record (successful write)"),
      Line(0x27, "FCB Rndm Block Read", "3 records, FCB at " + far(psp, ExtFcbAt) + " -> all records read"),
      Line(0x28, "FCB Rndm Blck Write", "1 records, FCB at " + far(psp, ExtFcbAt) + " -> all records written"),
      Line(0x10, "FCB Close File", "FCBTWO.DAT (found & closed)"),
      Line(0x23, "FCB Get File Size", "FCBTWO.DAT, 4 128-byte records (file found)"),
      // a missing file, searches
      Line(0x0F, "FCB Open File", "NOFILE.DAT (not found)"),
      Line(0x23, "FCB Get File Size", "NOFILE.DAT, 0 128-byte records (file not found)"),
      Line(0x11, "FCB Find First", "FCB?????.DAT -> FCBONE.DAT"),
      Line(0x12, "FCB Find Next", "FCB?????.DAT -> FCBTWO.DAT"),
      Line(0x12, "FCB Find Next", "FCB?????.DAT (not found)"),
      Line(0x11, "FCB Find First", "????????.DAT -> FCBONE.DAT"),
      Line(0x11, "FCB Find First", "NOFILE??.DAT (not found)"),
      Line(0x2F, "Get Disk X-fer Addr", "-> " + far(psp, DtaAt)),
      // . and .. through an extended FCB: the entry found is in extended form too
      Line(0x39, "Create Directory", "SUB -> successful"),
      Line(0x3B, "Change Directory", "SUB -> successful"),
      Line(0x11, "FCB Find First", "????????.??? -> ."),
      Line(0x12, "FCB Find Next", "????????.??? -> .."),
      Line(0x12, "FCB Find Next", "????????.??? (not found)"),
      Line(0x3B, "Change Directory", ".. -> successful"),
      Line(0x3A, "Remove Directory", "SUB -> successful"),
      // rename, normal and extended; delete
      Line(0x17, "FCB Rename File", "FCBTWO.DAT as FCBNEW.DAT"),
      Line(0x17, "FCB Rename File", "FCBNEW.DAT as FCBTHREE.DAT"),
      Line(0x13, "FCB Delete File",
           dos.RenamesWithExtendedFcb ? "FCBTHREE.DAT (at least one matching file)"
                                      : "FCBTHREE.DAT (no matching files found)"),
      Line(0x13, "FCB Delete File", "FCBTHREE.DAT (no matching files found)"),
      Line(0x13, "FCB Delete File", "FCB?????.DAT (at least one matching file)"),
      // IOCTL on a file, the console and drives
      Line(0x3C, "Create File", "[      ] IOCTL.DAT -> Handle 5"),
      Line(0x44, "IOC Get Device Info", "Handle 5 -> dx=$" + Hex(dos.NewFileInformation, 4)),
      Line(0x44, "IOC Get Device Info", "Handle 0 -> dx=$80D3"),
      Line(0x44, "IOC Set Device Info", "Handle 0 dx=$00D3"),
      Failed(0x44, "IOC Set Device Info", "Error 1"),
      Line(0x44, "IOC Check On Input", "Handle 5 -> Not ready or EOF"),
      Line(0x42, "Seek From Start", "Handle 5, 0 bytes -> to byte 0"),
      Line(0x44, "IOC Check On Input", "Handle 5 -> Ready or Not EOF"),
      Line(0x44, "IOC Check On Output", "Handle 5 -> Ready"),
      Line(0x44, "IOC Device Remvble?", "Drive #0 -> Medium Not Removable"),
      Failed(0x44, "IOC Device Remvble?", "Error 15"),
      Line(0x44, "IOC Device Remote?", "Drive #3 -> Device Local"),
      dos.AnswersHandleRemote ? Line(0x44, "IOC Handle remote?", "Handle 5 -> Handle Local")
                              : Failed(0x44, "IOC Handle remote?", "Error 1"),
      Line(0x44, "IOC Set Share Retry", "3 retries, delay 1"),
      Line(0x44, "IOC Get Drive Map", "Drive #0"),
      Failed(0x44, "IOCTL Subfnc $20", "Error 1"),
      Failed(0x44, "IOC Get Device Info", "Error 6"),
      Line(0x3E, "Close File", "Handle 5"),
      Line(0x41, "Delete File", "IOCTL.DAT ->  Deleted"),
      // memory: the failed calls show the code and the largest block DOS returned
      Line(0x4A, "Resize Memory Block", " to 4096 paragraphs at segment $" + own),
      Line(0x48, "Allocate Mem Block", "256 paragraphs -> segment $" + Hex(block, 4)),
      Failed(0x48, "Allocate Mem Block",
             "65535 paragraphs -> Error 8, largest block " + Dec(value("LARGEST48")) + " paragraphs"),
      Line(0x59, "Get Ext Error Info", "-> AX=$0008, " + errorClass(dos.NotEnoughMemory)),
      Line(0x4A, "Resize Memory Block", " to 512 paragraphs at segment $" + Hex(block, 4)),
      Failed(0x4A, "Resize Memory Block",
             " to 65535 paragraphs at segment $" + Hex(block, 4) + " -> Error 8, largest block " +
                 Dec(value("LARGEST4A")) + " paragraphs"),
      Line(0x49, "Release Mem Block", "at segment $" + Hex(block, 4)),
      Failed(0x49, "Release Mem Block", "at segment $" + Hex(psp + 1, 4) + " -> Error 9"),
      Line(0x59, "Get Ext Error Info", "BX=$0001! -> AX=$0009, " + errorClass(dos.InvalidBlock)),
      Line(0x58, "Get Alloc Strategy", "-> First fit"),
      Line(0x58, "Set Alloc Strategy", "Best fit"),
      Line(0x58, "Get Alloc Strategy", "-> Best fit"),
      Line(0x58, "Set Alloc Strategy", "First fit"),
      // the process
      Line(0x62, "Get PSP Address", "-> Segment $" + own),
      Line(0x51, "Get PSP Seg (buggy)", ""),
      Line(0x50, "Set PSP Segment", ""),
      Line(0x4D, "Get Return Code", "-> Normal $00/$4C terminate, returned 2"),
      Line(0x4D, "Get Return Code",
           std::string("-> Normal $00/$4C terminate, returned ") + (dos.ClearsReturnCode ? "0" : "2")),
      // vectors
      Line(0x35, "Get Intr Vector",
           "Int $60 -> " + (vectorSegment == 0 && vectorOffset == 0 ? std::string("No interrupt handler")
                                                                     : far(vectorSegment, vectorOffset))),
      Line(0x25, "Set Intr Vector", "Int $60 to " + far(psp, 0x0100)),
      Line(0x35, "Get Intr Vector", "Int $60 -> " + far(psp, 0x0100)),
      Line(0x25, "Set Intr Vector", "Int $60 to $0000:0000"),
      Line(0x35, "Get Intr Vector", "Int $60 -> No interrupt handler"),
      Line(0x25, "Set Intr Vector", "Int $60 to " + far(vectorSegment, vectorOffset)),
      // date and time: set, got, refused
      Line(0x2B, "Set System Date", "Jul 15/91"),
      Line(0x2A, "Get System Date", "-> Mon Jul 15/91"),
      Line(0x2B, "Set System Date", "13/01/91 (Invalid date)"),
      Line(0x2D, "Set System Time", "12:00:00.50"),
      Line(0x2C, "Get System Time", "-> " + time),
      Line(0x2D, "Set System Time", "25:00:00.00 (Invalid time)"),
      // flags, version, break state, boot drive
      Line(0x2E, "Set Verify Flag", "(Verify after writes)"),
      Line(0x54, "Get Verify Flag", "-> On"),
      Line(0x2E, "Reset Verify Flag", "(Don't verify after writes)"),
      Line(0x54, "Get Verify Flag", "-> Off"),
      Line(0x30, "Get DOS Version", "-> 5.0 (OEM #255)"),
      Line(0x33, "Get Break Flag", "-> Off"),
      Line(0x33, "Set Break Flag", "On"),
      Line(0x33, "Unkwn DOS Fnc$33,02", "Off (exchanged with On)"),
      Line(0x33, "Get Boot Drive", "-> C:"),
      Line(0x33, "Unkwn DOS Fnc$33,06", "Invalid subfunction: $06"),
      // functions without an Information text, country and code page
      Line(0x34, "Get DOS Busy Flag", ""),
      Line(0x37, "Get/Set Switch Char", ""),
      Line(0x38, "Get Country Data", "-> United States"),
      Line(0x65, "Get Ext Country Inf", "AL=$01 Country=-1"),
      Line(0x66, "Get Code Page", "-> Active: 437, default: 437"),
      Line(0x66, "Set Code Page", "Page 437"),
      Line(0x18, "Reservd DOS Fnc $18", ""),
      Line(0x1D, "Reservd DOS Fnc $1D", ""),
      Line(0x1E, "Reservd DOS Fnc $1E", ""),
      Line(0x20, "Reservd DOS Fnc $20", ""),
  };
  std::string log;
  for (const std::string& line : lines) log += line;
  return log;
}

// The lines that differ between two logs, for a failure message.
inline std::string Differences(const std::string& wanted, const std::string& logged) {
  const std::vector<std::string> want = expected::Lines(wanted), got = expected::Lines(logged);
  std::string report;
  for (size_t i = 0; i != std::max(want.size(), got.size()); ++i) {
    const std::string w = i < want.size() ? want[i] : "<none>", g = i < got.size() ? got[i] : "<none>";
    if (w != g) report += "line " + std::to_string(i + 1) + "\n  expected: " + w + "\n  logged:   " + g + "\n";
  }
  return report;
}

}  // namespace group_calls
