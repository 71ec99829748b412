// Names of DOS functions: the tables as written below are packed at compile
// time against the phrases of decode/phrases.h; only the packed form is in
// the program.
#include "decode/function_names.h"

#include "decode/phrases.h"
#include "decode/value_format.h"

namespace {

// A row of the readable table, used only by the consteval functions below. Rows may stand in any
// order, since NamedRow searches by number, but a number may appear only once: CountEntryBytes
// would count both rows, PackEntries would write one, and its final size check would stop the
// build.
struct NamedFunction {
  uint8_t Function;
  const char* Name;
};

// Functions whose name does not depend on the subfunction. The network shell
// names (B6h on) are 19 characters, blank-padded.
constexpr NamedFunction NamedFunctions[] = {
    {0x00, "Program Terminate"},
    {0x01, "Read, Echo Keyboard"},
    {0x02, "Display Character"},
    {0x03, "Auxiliary Input"},
    {0x04, "Auxiliary Output"},
    {0x05, "Print Character"},
    {0x06, "Direct Console I/O"},
    {0x07, "Direct Console Inp."},
    {0x08, "Read Kybrd w/o Echo"},
    {0x09, "Display String"},
    {0x0A, "Buffered Kybd Input"},
    {0x0B, "Check Kybrd Status"},
    {0x0C, "Flush & read kybrd"},
    {0x0D, "Reset Disk"},
    {0x0E, "Select Disk"},
    {0x0F, "FCB Open File"},
    {0x10, "FCB Close File"},
    {0x11, "FCB Find First"},
    {0x12, "FCB Find Next"},
    {0x13, "FCB Delete File"},
    {0x14, "FCB Seq. Read"},
    {0x15, "FCB Seq. Write"},
    {0x16, "FCB Create File"},
    {0x17, "FCB Rename File"},
    {0x19, "Get Current Disk"},
    {0x1A, "Set Disk X-fer Addr"},
    {0x1B, "Get Def. Drive Data"},
    {0x1C, "Get Drive Data"},
    {0x1F, "Get Def Param Block"},
    {0x21, "FCB Random Read"},
    {0x22, "FCB Random Write"},
    {0x23, "FCB Get File Size"},
    {0x24, "FCB Set Rel. Record"},
    {0x25, "Set Intr Vector"},
    {0x26, "Create New Prog Seg"},
    {0x27, "FCB Rndm Block Read"},
    {0x28, "FCB Rndm Blck Write"},
    {0x29, "Parse File Name"},
    {0x2A, "Get System Date"},
    {0x2B, "Set System Date"},
    {0x2C, "Get System Time"},
    {0x2D, "Set System Time"},
    {0x2F, "Get Disk X-fer Addr"},
    {0x30, "Get DOS Version"},
    {0x31, "Keep Process (TSR)"},
    {0x32, "Get Disk's DPB Ptr"},
    {0x34, "Get DOS Busy Flag"},
    {0x35, "Get Intr Vector"},
    {0x36, "Get Free Diskspace"},
    {0x37, "Get/Set Switch Char"},
    {0x39, "Create Directory"},
    {0x3A, "Remove Directory"},
    {0x3B, "Change Directory"},
    {0x3C, "Create File"},
    {0x3E, "Close File"},
    {0x3F, "Read File"},
    {0x40, "Write File"},
    {0x41, "Delete File"},
    {0x45, "Duplicate Handle"},
    {0x46, "Force Dup Handle"},
    {0x47, "Get Current Dir"},
    {0x48, "Allocate Mem Block"},
    {0x49, "Release Mem Block"},
    {0x4A, "Resize Memory Block"},
    {0x4C, "End Process"},
    {0x4D, "Get Return Code"},
    {0x4E, "Find First File"},
    {0x4F, "Find Next File"},
    {0x50, "Set PSP Segment"},
    {0x51, "Get PSP Seg (buggy)"},
    {0x52, "Get DOS Variables"},
    {0x53, "Translate BPB"},
    {0x54, "Get Verify Flag"},
    {0x55, "Duplicate PSP Block"},
    {0x56, "Rename File"},
    {0x59, "Get Ext Error Info"},
    {0x5A, "Create Temp File "},
    {0x5B, "Create New File"},
    {0x60, "Qualify Path String"},
    {0x62, "Get PSP Address"},
    {0x65, "Get Ext Country Inf"},
    {0x67, "Set Handle Count"},
    {0x68, "Commit File"},
    {0x6C, "Extended File Open"},
    {0xB6, "NW Ext File Attribs"},
    {0xB8, "NWAdv Print Jobs   "},
    {0xBB, "NW Set EOJob Status"},
    {0xBC, "NW LOG Phys Record "},
    {0xBD, "NW Release Phys Rec"},
    {0xBE, "NW Clear Phys Recrd"},
    {0xBF, "NW FCB LOG Record  "},
    {0xC0, "NW FCB Release Rcrd"},
    {0xC1, "NW FCB Clear Record"},
    {0xC2, "NW Lock Phys Rc Set"},
    {0xC3, "NW Rels Phys Rc Set"},
    {0xC4, "NW Clr Phys Rec Set"},
    {0xC5, "NW Semaphores      "},
    {0xC6, "NW G/Set Lock Mode "},
    {0xC7, "NW TTS             "},
    {0xC8, "NW Begin File Lock "},
    {0xC9, "NW End File Locking"},
    {0xCA, "NW FCB Log Prs File"},
    {0xCB, "NW LOCK File Set   "},
    {0xCC, "NW FCB Release File"},
    {0xCD, "NW Release File Set"},
    {0xCE, "NW FCB Clear File  "},
    {0xCF, "NW Clear File Set  "},
    {0xD0, "NW LOG Record      "},
    {0xD1, "NW LOCK Record Set "},
    {0xD2, "NW Release Record  "},
    {0xD3, "NW Release Recd Set"},
    {0xD4, "NW Clear Record    "},
    {0xD5, "NW Clear Recrd Set "},
    {0xD6, "NW End Of Job      "},
    {0xD7, "NW System Logout   "},
    {0xDA, "NW Get Volume Stats"},
    {0xDB, "NW Get Local Drives"},
    {0xDC, "NW Get Station Num."},
    {0xDD, "NW Set Error Mode  "},
    {0xDE, "NW Set Brodcst Mode"},
    {0xDF, "NW Capture         "},
    {0xE0, "NW Print Spooling  "},
    {0xE1, "NW Broadcast Msgs  "},
    {0xE2, "NW Directory Fnctns"},
    {0xE3, "NW Connection Ctrl "},
    {0xE4, "NW FCB Set Attribs "},
    {0xE5, "NW FCB Set FileSize"},
    {0xE6, "NW FCB Copy File   "},
    {0xE7, "NW G/Set Srvr Tm&Dt"},
    {0xE8, "NW FCB St Reopn Mde"},
    {0xE9, "NW Get Base Status "},
    {0xEA, "NW Get Shell Versn."},
    {0xEB, "NW Log File        "},
    {0xEC, "NW Release File    "},
    {0xED, "NW Clear File      "},
    {0xEE, "NW Get Phys Station"},
    {0xEF, "NWAdv Get Drive Inf"},
    {0xF0, "NWAdv Connection ID"},
    {0xF1, "NWAdv Srvr Connectn"},
    {0xF2, "NW Unknown Function"},
    {0xF3, "NWAdv Srvr FileCopy"},
};

// Reserved function numbers: "Reservd DOS Fnc $" hex2(function).
constexpr uint8_t ReservedFunctions[] = {0x18, 0x1D, 0x1E, 0x20, 0x61, 0x64, 0x69, 0x6A, 0x6B};

// Rows of the functions named by subfunction, each function's rows together:
// first its general name (NoSubfunction), then the subfunctions it names,
// last one row for every other subfunction, which is a name (OtherNamed) or
// is built by rule.
constexpr int16_t OtherNamed = 0x100;
constexpr int16_t OtherUnknown = 0x101;   // UnknownFunctionName
constexpr int16_t OtherOpenMode = 0x102;  // access and sharing mode of an open
constexpr int16_t OtherIoctl = 0x103;     // "IOCTL Subfnc $" hex2(subfunction)

// Subfunction is wider than a byte so that it can also hold NoSubfunction and the Other values,
// which must not be mistaken for a real subfunction 00h to FFh.
struct SubfunctionRow {
  uint8_t Function;
  int16_t Subfunction;
  // May be nullptr only in a closing row whose names are built by rule; PackGroups refuses it
  // elsewhere.
  const char* Name;
};

// The order of the functions here sets their group numbers: 2Eh is group 0, 33h group 1, 38h group
// 2, 3Dh group 3. Rows of one function must stay adjacent, because a second run would count as a
// new group and GroupOf finds only the first.
constexpr SubfunctionRow SubfunctionRows[] = {
    {0x2E, NoSubfunction, "(Re)set Verify Flag"},
    {0x2E, 0x00, "Reset Verify Flag"},
    {0x2E, 0x01, "Set Verify Flag"},
    {0x2E, OtherUnknown, nullptr},
    {0x33, NoSubfunction, "Break Flag/Boot Drv"},
    {0x33, 0x00, "Get Break Flag"},
    {0x33, 0x01, "Set Break Flag"},
    {0x33, 0x05, "Get Boot Drive"},
    {0x33, OtherUnknown, nullptr},
    {0x38, NoSubfunction, "Get/Set Country"},
    {0x38, 0x00, "Get Country Data"},
    {0x38, 0xFF, "Set Country >= 255"},
    {0x38, OtherNamed, "Set Country Data"},
    {0x3D, NoSubfunction, "Open File"},
    {0x3D, 0x00, "Open (Read-only)"},
    {0x3D, 0x01, "Open (Write-only)"},
    {0x3D, 0x02, "Open (Read/Write)"},
    {0x3D, OtherOpenMode, nullptr},
    {0x42, NoSubfunction, "Seek File"},
    {0x42, 0x00, "Seek From Start"},
    {0x42, 0x01, "Seek Relative"},
    {0x42, 0x02, "Seek From End"},
    {0x42, OtherUnknown, nullptr},
    {0x43, NoSubfunction, "Get/Set Attributes"},
    {0x43, 0x00, "Get Attributes"},
    {0x43, 0x01, "Set Attributes"},
    {0x43, OtherUnknown, nullptr},
    {0x44, NoSubfunction, "IOC (I/O Control)"},
    {0x44, 0x00, "IOC Get Device Info"},
    {0x44, 0x01, "IOC Set Device Info"},
    {0x44, 0x02, "IOC Read Char Dvice"},
    {0x44, 0x03, "IOC Wrte Char Dvice"},
    {0x44, 0x04, "IOC Read Blck Dvice"},
    {0x44, 0x05, "IOC Wrte Blck Dvice"},
    {0x44, 0x06, "IOC Check On Input"},
    {0x44, 0x07, "IOC Check On Output"},
    {0x44, 0x08, "IOC Device Remvble?"},
    {0x44, 0x09, "IOC Device Remote?"},
    {0x44, 0x0A, "IOC Handle remote?"},
    {0x44, 0x0B, "IOC Set Share Retry"},
    {0x44, 0x0C, "IOC Char device"},
    {0x44, 0x0D, "IOC Block device"},
    {0x44, 0x0E, "IOC Get Drive Map"},
    {0x44, 0x0F, "IOC Set Drive Map"},
    {0x44, OtherIoctl, nullptr},
    {0x4B, NoSubfunction, "Execute"},
    {0x4B, 0x00, "Load & Execute"},
    {0x4B, 0x03, "Load overlay"},
    {0x4B, OtherUnknown, nullptr},
    {0x57, NoSubfunction, "Get/Set File Date"},
    {0x57, 0x00, "Get File Date"},
    {0x57, 0x01, "Set File Date"},
    {0x57, OtherUnknown, nullptr},
    {0x58, NoSubfunction, "Get/Set Alloc Strat"},
    {0x58, 0x00, "Get Alloc Strategy"},
    {0x58, 0x01, "Set Alloc Strategy"},
    {0x58, OtherUnknown, nullptr},
    {0x5C, NoSubfunction, "Lock/Unlock File"},
    {0x5C, 0x00, "Lock File"},
    {0x5C, 0x01, "Unlock File"},
    {0x5C, OtherUnknown, nullptr},
    {0x5D, NoSubfunction, "Internal DOS Functn"},
    {0x5D, 0x06, "Get CritErr Flg Adr"},
    {0x5D, 0x0A, "Set Ext Error Info"},
    {0x5D, OtherUnknown, nullptr},
    {0x5E, NoSubfunction, "Mach Name/Prn Setup"},
    {0x5E, 0x00, "Get Machine Name"},
    {0x5E, 0x01, "Set Machine Name"},
    {0x5E, 0x02, "Set Prntr Setup Str"},
    {0x5E, 0x03, "Get Prntr Setup Str"},
    {0x5E, OtherUnknown, nullptr},
    {0x5F, NoSubfunction, "Assignment Entry"},
    {0x5F, 0x02, "Get Assignmnt Entry"},
    {0x5F, 0x03, "Make Assgnmnt Entry"},
    {0x5F, 0x04, "Cancel Assign Entry"},
    {0x5F, OtherNamed, "Assignmnt Entry Fnc"},
    {0x63, NoSubfunction, "Get DBCS,G/Set Cons"},
    {0x63, 0x00, "Get DBCS Byte Table"},
    {0x63, 0x01, "Set/Clr Console Flg"},
    {0x63, 0x02, "Get Console Flag"},
    {0x63, OtherUnknown, nullptr},
    {0x66, NoSubfunction, "Get/Set Code Page"},
    {0x66, 0x01, "Get Code Page"},
    {0x66, 0x02, "Set Code Page"},
    {0x66, OtherUnknown, nullptr},
};

// ---- Packed form ----------------------------------------------------------
// One entry per function 00h-6Ch and B6h-F3h, in order: a name (its packed
// length, 1 to 19, then its packed text) or one of the kinds below. The start
// of every 8th entry is kept so that a lookup walks at most 7 entries.
// A subfunction group: its rule for other subfunctions, its count of named
// subfunctions, the general name, the (subfunction, name) pairs, and for
// OtherNamed the name of the other subfunctions. Names are packed text
// (decode/phrases.h) behind a length byte.

constexpr uint8_t LastDosFunction = 0x6C;
constexpr uint8_t FirstNetWareFunction = 0xB6;
constexpr uint8_t LastNetWareFunction = 0xF3;
// 109 DOS functions and 62 network shell functions make 171 entries, so an entry index still fits
// the byte FindEntry keeps it in.
constexpr unsigned EntryCount = LastDosFunction + 1 + (LastNetWareFunction - FirstNetWareFunction + 1);
// With 171 entries this gives 22 starts. A larger value saves start offsets but lengthens the walk
// in FindEntry.
constexpr unsigned EntriesPerStart = 8;

constexpr uint8_t UnknownEntry = 0x00;
// The top bit marks a group and the low bits hold its number, so 3Dh, group 3, is stored as 83h.
// The kinds 00h and 80h upwards stay clear of the name lengths 1 to 19, which lets a single byte
// tell a name from a kind.
constexpr uint8_t GroupEntry = 0x80;  // | group number
constexpr uint8_t ReservedEntry = 0xFF;

// Stored as the first byte of a group and read back by NameBySubfunction. Only RuleNamed has a
// further name behind the subfunction pairs; the other rules build their text from the numbers.
enum OtherRule : uint8_t { RuleNamed, RuleUnknown, RuleOpenMode, RuleIoctl };

// Reached only when the tables above break a rule of the packed form.
void FunctionNameTablesAreInconsistent() {}  // not constexpr: stops the compilation

consteval void Require(bool condition) {
  if (!condition) FunctionNameTablesAreInconsistent();
}

consteval uint8_t TextLength(const char* text) {
  uint8_t length = 0;
  while (text[length] != '\0') ++length;
  return length;
}

// Network shell names are stored without their trailing blanks and padded
// again when given out.
consteval uint8_t StoredLength(const NamedFunction& row) {
  // C7h is stored as the 6 characters "NW TTS" and gets its 13 blanks back in FunctionName. Below
  // B6h nothing is trimmed, as nothing is padded there later: the blank that ends the name of 5Ah
  // is kept.
  uint8_t length = TextLength(row.Name);
  if (row.Function >= FirstNetWareFunction)
    while (length != 0 && row.Name[length - 1] == ' ') --length;
  return length;
}

// The inverse of the index calculation in FindEntry, and the two must change together. Index 108
// is function 6Ch, 109 is B6h and 170 is F3h.
consteval int FunctionAtEntry(unsigned index) {
  return index <= LastDosFunction ? static_cast<int>(index)
                                  : static_cast<int>(index - LastDosFunction - 1 + FirstNetWareFunction);
}

// Pack gets no destination here because only the length it returns is wanted, to size the arrays
// before they are filled.
consteval unsigned PackedLength(const char* name, uint8_t length) { return phrases::Pack(name, length, nullptr); }

consteval unsigned CountEntryBytes() {
  // One byte per entry, either the length of a name or a kind; the packed text of the names comes
  // on top.
  unsigned bytes = EntryCount;
  for (const NamedFunction& row : NamedFunctions) bytes += PackedLength(row.Name, StoredLength(row));
  return bytes;
}

consteval unsigned CountGroups() {
  unsigned groups = 0;
  // No function number equals -1, so the first row opens a group too.
  int previous = -1;
  for (const SubfunctionRow& row : SubfunctionRows) {
    if (row.Function != previous) ++groups;
    previous = row.Function;
  }
  return groups;
}

// Must mirror what PackGroups writes: a rule and a count per group, a byte per named subfunction,
// and a length byte before each name. For 2Eh that is 2 + 2 + 3 = 7 bytes plus the packed text of
// its three names.
consteval unsigned CountGroupBytes() {
  unsigned bytes = 2 * CountGroups();
  for (const SubfunctionRow& row : SubfunctionRows) {
    if (row.Subfunction >= 0 && row.Subfunction <= 0xFF) ++bytes;
    if (row.Name != nullptr) bytes += 1 + PackedLength(row.Name, TextLength(row.Name));
  }
  return bytes;
}

constexpr unsigned EntryBytes = CountEntryBytes();
constexpr unsigned GroupCount = CountGroups();
constexpr unsigned GroupBytes = CountGroupBytes();

// The array sizes come from the counting functions above, so the tables grow with the source rows.
// EntryStarts holds offsets into Entries for entries 0, 8, 16 and so on; GroupStarts holds one
// offset into Groups for each group number.
struct PackedNames {
  uint8_t Entries[EntryBytes];
  uint16_t EntryStarts[(EntryCount + EntriesPerStart - 1) / EntriesPerStart];
  uint8_t Groups[GroupBytes];
  uint16_t GroupStarts[GroupCount];
};

// Group number 7Fh would combine with GroupEntry to FFh, which is ReservedEntry.
static_assert(GroupCount < 0x7F, "a group number must fit beside GroupEntry");

// Counts the changes of function number up to the wanted one, which gives the same numbering as
// the order in which PackGroups fills GroupStarts. FFh means that the function has no group.
consteval uint8_t GroupOf(int function) {
  uint8_t group = 0;
  int previous = -1;
  for (const SubfunctionRow& row : SubfunctionRows) {
    if (row.Function != previous && previous != -1) ++group;
    if (row.Function == function) return group;
    previous = row.Function;
  }
  return 0xFF;
}

consteval bool IsReserved(int function) {
  for (uint8_t reserved : ReservedFunctions)
    if (reserved == function) return true;
  return false;
}

consteval const NamedFunction* NamedRow(int function) {
  for (const NamedFunction& row : NamedFunctions)
    if (row.Function == function) return &row;
  return nullptr;
}

// Packs the text one byte further on, since the packed length that belongs in front is known only
// afterwards, then moves `at` past both.
consteval void PackCounted(uint8_t* bytes, unsigned& at, const char* text, uint8_t length) {
  const unsigned packed = phrases::Pack(text, length, bytes + at + 1);
  bytes[at] = static_cast<uint8_t>(packed);
  at += 1 + packed;
}

consteval void PackEntries(PackedNames& packed) {
  unsigned at = 0;
  for (unsigned index = 0; index != EntryCount; ++index) {
    // Recorded before the entry is written, so the offset is that of its first byte.
    if (index % EntriesPerStart == 0) packed.EntryStarts[index / EntriesPerStart] = static_cast<uint16_t>(at);
    const int function = FunctionAtEntry(index);
    const NamedFunction* row = NamedRow(function);
    const uint8_t group = GroupOf(function);
    // A function may be in one of the three source tables at most. One that is in none, such as
    // B7h, becomes UnknownEntry.
    Require((row != nullptr) + (group != 0xFF) + IsReserved(function) <= 1);
    if (row != nullptr)
      PackCounted(packed.Entries, at, row->Name, StoredLength(*row));
    else if (group != 0xFF)
      packed.Entries[at++] = static_cast<uint8_t>(GroupEntry | group);
    else
      packed.Entries[at++] = IsReserved(function) ? ReservedEntry : UnknownEntry;
  }
  // Besides guarding the array size, this catches a named row that was counted but not written: a
  // duplicate number, or one outside both ranges, such as 70h.
  Require(at == EntryBytes);
}

// Writes the groups in a single pass over the rows. The first row of a function opens its group,
// the middle rows add pairs, and the last row sets the rule for other subfunctions. A group whose
// rows break this order stops the build.
consteval void PackGroups(PackedNames& packed) {
  unsigned at = 0;
  unsigned group = 0;
  // Offset of the current group's rule byte, with its count right behind it. Both are filled in
  // later, when the rows that decide them are reached.
  unsigned head = 0;
  int previous = -1;
  const char* otherName = nullptr;
  for (unsigned i = 0; i != sizeof SubfunctionRows / sizeof SubfunctionRows[0]; ++i) {
    const SubfunctionRow& row = SubfunctionRows[i];
    const bool last = i + 1 == sizeof SubfunctionRows / sizeof SubfunctionRows[0] ||
                      SubfunctionRows[i + 1].Function != row.Function;
    if (row.Function != previous) {
      Require(row.Subfunction == NoSubfunction && row.Name != nullptr);
      packed.GroupStarts[group++] = static_cast<uint16_t>(at);
      head = at;
      // A placeholder until the closing row of the group sets the real rule.
      packed.Groups[at++] = RuleUnknown;
      packed.Groups[at++] = 0;
      PackCounted(packed.Groups, at, row.Name, TextLength(row.Name));
    } else if (row.Subfunction >= 0 && row.Subfunction <= 0xFF) {
      Require(!last && row.Name != nullptr);
      packed.Groups[at++] = static_cast<uint8_t>(row.Subfunction);
      PackCounted(packed.Groups, at, row.Name, TextLength(row.Name));
      // The count ends up as the number of pairs, which is how NameBySubfunction knows where they
      // stop: 2 for 2Eh, 16 for 44h.
      ++packed.Groups[head + 1];
    } else {
      // The Other row must close its group and carry a name exactly when it is OtherNamed, since
      // the lookup expects a name behind the pairs under that rule alone.
      Require(last && (row.Subfunction == OtherNamed) == (row.Name != nullptr));
      packed.Groups[head] = row.Subfunction == OtherNamed   ? RuleNamed
                            : row.Subfunction == OtherIoctl ? RuleIoctl
                            : row.Subfunction == OtherOpenMode ? RuleOpenMode
                                                               : RuleUnknown;
      otherName = row.Name;
      if (otherName != nullptr) PackCounted(packed.Groups, at, otherName, TextLength(otherName));
    }
    // A group must end in an Other row; otherwise it would keep the placeholder rule unnoticed.
    Require(!last || row.Subfunction > 0xFF);
    previous = row.Function;
  }
  // Shows that the counting functions and this one agree; a change to the group format has to be
  // made in both.
  Require(at == GroupBytes && group == GroupCount);
}

consteval PackedNames PackNames() {
  PackedNames packed{};
  PackEntries(packed);
  PackGroups(packed);
  return packed;
}

// The upper limit matters for the lookup too: FindEntry takes a byte up to MaxFunctionNameLength
// for a name length. Network shell names must have the full width, because FunctionName pads them
// back to it.
consteval bool NamesFitTheColumn() {
  for (const NamedFunction& row : NamedFunctions) {
    const uint8_t length = TextLength(row.Name);
    if (length < 7 || length > MaxFunctionNameLength) return false;
    if (row.Function >= FirstNetWareFunction && length != MaxFunctionNameLength) return false;
  }
  for (const SubfunctionRow& row : SubfunctionRows)
    if (row.Name != nullptr && TextLength(row.Name) > MaxFunctionNameLength) return false;
  return true;
}

static_assert(NamesFitTheColumn(), "names are 7 to 19 characters, network shell names exactly 19");

constexpr PackedNames Names = PackNames();

// ---- Lookup ---------------------------------------------------------------

void AppendName(CountedText& out, const uint8_t* name) { AppendPhrased(out, name + 1, name + 1 + name[0]); }

// The length byte counts the packed bytes, not the characters shown, so a name can be skipped
// without unpacking it.
const uint8_t* SkipCountedName(const uint8_t* name) { return name + 1 + *name; }

// The entry of a function; nullptr outside the two ranges of the table.
const uint8_t* FindEntry(uint8_t function) {
  uint8_t index = function;
  if (function > LastDosFunction) {
    if (function < FirstNetWareFunction || function > LastNetWareFunction) return nullptr;
    // Closes the gap between the ranges: B6h follows 6Ch directly as index 109, and F3h is 170.
    index = static_cast<uint8_t>(function - FirstNetWareFunction + LastDosFunction + 1);
  }
  const uint8_t* entry = Names.Entries + Names.EntryStarts[index / EntriesPerStart];
  // Walks from the nearest recorded start. A name takes its length byte plus that many bytes, any
  // kind just one. B8h has index 111, so the walk begins at entry 104 (start 13) and passes 7
  // entries.
  for (index %= EntriesPerStart; index != 0; --index) entry += 1 + (*entry <= MaxFunctionNameLength ? *entry : 0);
  return entry;
}

// "Open:" access part "," sharing part, from the AL of an open call.
void OpenModeName(CountedText& out, uint8_t mode) {
  // Four characters for each value of the low two bits, without separators, so the parts must keep
  // that width. Value 3 gives "R/W?".
  static constexpr char AccessParts[] = "ReadWrteRdWrR/W?";
  static constexpr char SharingParts[] = "Cmpt Mode\0Deny All\0Deny Wrte\0Deny Read\0Deny None\0DenyMode?";
  AppendText(out, "Open:");
  // Mode 42h has access 2 and sharing 4 and gives "Open:RdWr,Deny None", exactly 19 characters.
  // Bits 2, 3 and 7 do not affect the name.
  AppendChars(out, AccessParts + 4 * (mode & 3), 4);
  AppendChar(out, ',');
  uint8_t sharing = (mode >> 4) & 7;
  // Sharing values 5 to 7 share the last string, which also keeps the index inside the list.
  if (sharing > 5) sharing = 5;
  AppendListItem(out, SharingParts, sharing);
}

// Reads a group in the order PackGroups wrote it: rule, count, general name, pairs, and perhaps a
// name for the rest. Without a subfunction the general name is the answer; otherwise a matching
// pair wins over the rule.
void NameBySubfunction(CountedText& out, uint8_t function, int16_t subfunction, uint8_t group) {
  const uint8_t* at = Names.Groups + Names.GroupStarts[group];
  const uint8_t rule = at[0];
  uint8_t named = at[1];
  at += 2;
  if (subfunction == NoSubfunction) {
    AppendName(out, at);
    return;
  }
  // Each step passes a subfunction byte and the counted name behind it. When no pair matches, `at`
  // is left just behind the last one, where RuleNamed has its name. For 38h, FFh matches the
  // second pair, while 05h passes both and gets "Set Country Data".
  for (at = SkipCountedName(at); named != 0; --named, at = SkipCountedName(at + 1)) {
    if (at[0] == subfunction) {
      AppendName(out, at + 1);
      return;
    }
  }
  if (rule == RuleNamed) {
    AppendName(out, at);
  } else if (rule == RuleOpenMode) {
    // Reached only for modes that are not named outright: 3Dh with 00h, 01h or 02h has matched a
    // pair before.
    OpenModeName(out, static_cast<uint8_t>(subfunction));
  } else if (rule == RuleIoctl) {
    AppendText(out, "IOCTL Subfnc $");
    Hex2(out, static_cast<uint16_t>(subfunction));
  } else {
    UnknownFunctionName(out, function, subfunction);
  }
}

void NumberedName(CountedText& out, const char* lead, uint8_t function) {
  AppendText(out, lead);
  Hex2(out, function);
}

}  // namespace

// Appends to `out`, and looks at the subfunction only if the function has a group. A number
// outside the table, such as 70h, is treated like an UnknownEntry. ReservedEntry has to be tested
// before the group bit, because FFh has that bit set as well.
void FunctionName(CountedText& out, uint8_t function, int16_t subfunction) {
  const uint8_t* entry = FindEntry(function);
  const uint8_t kind = entry != nullptr ? *entry : UnknownEntry;
  if (kind == UnknownEntry) {
    NumberedName(out, "Unknown DOS Fnc $", function);
  } else if (kind == ReservedEntry) {
    NumberedName(out, "Reservd DOS Fnc $", function);
  } else if (kind & GroupEntry) {
    NameBySubfunction(out, function, subfunction, kind & ~GroupEntry);
  } else {
    // `out` may already hold text, so the blanks are worked out from the growth of this call: a
    // name of 6 characters gets 13. AppendRepeated cuts them if the text has less room.
    const uint8_t before = out.Length;
    AppendName(out, entry);
    if (function >= FirstNetWareFunction)
      AppendRepeated(out, ' ', static_cast<uint8_t>(MaxFunctionNameLength - (out.Length - before)));
  }
}

// Function 33h with subfunction 04h gives "Unkwn DOS Fnc$33,04". The lead is shorter than the one
// FunctionName uses for unknown functions, which leaves room for the second number within 19
// characters.
void UnknownFunctionName(CountedText& out, uint8_t function, int16_t subfunction) {
  NumberedName(out, "Unkwn DOS Fnc$", function);
  AppendChar(out, ',');
  Hex2(out, static_cast<uint16_t>(subfunction));
}
