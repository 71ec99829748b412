// The log file's name and state before the program goes resident.
#include "installer/log_file_preparation.h"

#include "capture/log_file.h"
#include "decode/value_format.h"
#include "installer/run_installer.h"
#include "platform/dos_services.h"
#include "shared/console.h"
#include "shared/full_file_name.h"

namespace {

void ChooseDefaultName() {
  char directory[64];
  if (!DosCurrentDirectory(0, directory)) AbortInstall("Error reading current drive.  VUZ-TSR installation canceled.");
  const char drive = static_cast<char>('A' + DosCurrentDrive());
  AppendChar(LogFileName, drive <= 'B' && DosDriveAnswers(3) ? 'C' : drive);
  AppendText(LogFileName, ":\\VUZ");
}

// Every flush opens the log file by name, in whatever drive and directory
// are current then: a name relative to them becomes a full path now, so that
// the lines keep going to the file named here, and no file turns up in the
// directories of the programs being logged. A name whose drive does not
// answer, or that would grow beyond the room, stays as it is.
void QualifyName() {
  FixedText<255> full;
  if (CompleteFileName(LogFileName, full) != nullptr || full.Length > MaxLogFileName) return;
  ClearText(LogFileName);
  AppendText(LogFileName, full);
}

void WriteAboutFile(const char* before, const char* after) {
  WriteString(before);
  WriteCounted(LogFileName);
  WriteString(after);
}

[[noreturn]] void FileFailure(const char* what) {
  WriteAboutFile(what, "\r\n");
  AbortInstall("Usage: VUZ [log_filename]");
}

void OfferToLiftReadOnly(const NulLogFileName& name) {
  const DosResult attributes = DosGetAttributes(name.Chars);
  if (!attributes.Ok || !(attributes.Value & AttrReadOnly)) return;
  WriteAboutFile("File ", " is marked read-only; ok to make it read/write (y/n)?");
  if (AskChoice("yn") == 'N') AbortInstall("VUZ installation canceled - give a new log file");
  DosSetAttributes(name.Chars, static_cast<uint16_t>(attributes.Value & ~AttrReadOnly));
  EndLine();
}

}  // namespace

char AskChoice(const char* allowed) {
  for (;;) {
    char key = UpperCaseChar(static_cast<char>(DosReadKeyNoEcho()));
    if (key == 0) {
      DosReadKeyNoEcho();  // the scan code of an extended key
      continue;
    }
    for (const char* a = allowed; *a != '\0'; ++a) {
      if (UpperCaseChar(*a) != key) continue;
      WriteText(&key, 1);
      EndLine();
      return key;
    }
  }
}

void PrepareLogFile() {
  if (LogFileName.Length == 0) ChooseDefaultName();
  UpperCaseText(LogFileName);
  QualifyName();
  const NulLogFileName name;
  OfferToLiftReadOnly(name);
  AppendMode = 0;
  DosResult file = DosOpenFile(name.Chars, OpenReadWrite);
  if (!file.Ok) {
    file = DosCreateFile(name.Chars, 0);
    if (!file.Ok) FileFailure("Could not create ");
  } else {
    DosCloseFile(file.Value);
    WriteAboutFile("File ", " already exists; append, erase & overwrite, or cancel (a/e/c)?");
    switch (AskChoice("aec")) {
      case 'A':
        AppendMode = 1;
        file = DosOpenFile(name.Chars, OpenReadWrite);
        break;
      case 'E':
        file = DosCreateFile(name.Chars, 0);
        if (!file.Ok) FileFailure("Could not erase ");
        break;
      default:
        AbortInstall("VUZ installation canceled - give a new log file");
    }
    EndLine();
  }
  if (file.Ok) DosCloseFile(file.Value);
}
