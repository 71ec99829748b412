// Writes the configuration and batch file of a DOSBox run and reads back
// what the commands left.
#include "dosbox_session.h"

#include <sstream>

namespace dosbox {
namespace {

// The highest exit code DOS can return.
constexpr int MaxExitCode = 255;

// The runner's files on drive Y:, one set per command: B<n> when command n
// begins, O<n> its standard output, R<n> its exit code, E<n> when the exit
// code is complete.
std::string ControlFile(char kind, size_t index) { return std::string(1, kind) + std::to_string(index) + ".TXT"; }
std::string OnDriveY(char kind, size_t index) { return "Y:\\" + ControlFile(kind, index); }

// DOSBox does not expand %ERRORLEVEL%, but IF ERRORLEVEL n (true when the
// code is n or more) works. Its shell opens the redirection of an IF line
// even when the condition is false, so a line per level appends only the
// levels reached: the last non-empty line of R<n> is the code, and no line
// at all means 0. ECHO and IF leave the level as it was.
void AppendExitCodeChain(std::ostringstream& batch, size_t index) {
  for (int level = 1; level <= MaxExitCode; ++level) {
    batch << "IF ERRORLEVEL " << level << " ECHO " << level << " >>" << OnDriveY('R', index) << "\r\n";
  }
}

// The exit code written by the chain above: its last non-empty line.
int ParseExitCode(const std::string& chainOutput) {
  std::istringstream lines(chainOutput);
  int code = 0;
  for (int level = 0; lines >> level;) code = level;
  return code;
}

}  // namespace

Session::Session(const RunRequest& request) : commands_(request.Commands), upperMemory_(request.UpperMemory) {
  std::filesystem::create_directories(DriveC());
  std::filesystem::create_directories(DriveY());
  for (const auto& [name, bytes] : request.Files) WriteFile(DriveC() / name, bytes);
  WriteBatchFile();
  WriteConfiguration();
}

// The commands go into a batch file on Y: rather than into [autoexec]:
// DOSBox 0.74 stopped with "Autoexec.bat file overflow" on an [autoexec] of
// 9 KB, and the exit-code chain of one command is about that long. A batch started without CALL does not return to the autoexec, so
// EXIT at its end closes DOSBox.
void Session::WriteBatchFile() const {
  std::ostringstream batch;
  batch << "@ECHO OFF\r\nCLS\r\n";
  for (size_t index = 0; index < commands_.size(); ++index) {
    const Command& command = commands_[index];
    batch << "ECHO " << index << " >" << OnDriveY('B', index) << "\r\n";
    batch << command.Line;
    if (command.CaptureOutput) batch << " >" << OnDriveY('O', index);
    batch << "\r\n";
    AppendExitCodeChain(batch, index);
    batch << "ECHO " << index << " >" << OnDriveY('E', index) << "\r\n";
  }
  batch << "EXIT\r\n";
  WriteFile(DriveY() / "RUN.BAT", batch.str());
}

// Sound is off altogether (no mixer output, no Sound Blaster, GUS, PC
// speaker, MIDI), so DOSBox opens no audio device; keyboardlayout=none keeps
// the US layout that xdotool's key names assume.
void Session::WriteConfiguration() const {
  std::ostringstream conf;
  conf << "[sdl]\nfullscreen=false\noutput=surface\nautolock=false\n"
       << "[render]\nframeskip=0\naspect=false\nscaler=none\n"
       << "[mixer]\nnosound=true\n"
       << "[sblaster]\nsbtype=none\noplmode=none\n"
       << "[gus]\ngus=false\n"
       << "[speaker]\npcspeaker=false\ntandy=off\ndisney=false\n"
       << "[midi]\nmpu401=none\nmididevice=none\n"
       << "[joystick]\njoysticktype=none\n"
       << "[serial]\nserial1=disabled\nserial2=disabled\n"
       << "[dos]\nkeyboardlayout=none\n" << (upperMemory_ ? "" : "umb=false\n")
       << "[autoexec]\n"
       << "mount c \"" << DriveC().string() << "\"\n"
       << "mount y \"" << DriveY().string() << "\"\n"
       << "c:\n"
       << "Y:\\RUN.BAT\n";
  WriteFile(folder_.Path() / "dosbox.conf", conf.str());
}

// HOME is the session's folder: with -conf DOSBox reads no configuration of
// the user's, and this keeps it from their key mapper file too. SDL probes
// ALSA even with sound off and fills the log with its errors on a machine
// without a sound card, unless its audio driver is the dummy one.
ProcessLaunch Session::DosBoxLaunch(std::vector<std::string> environment, int logFd) const {
  environment.push_back("HOME=" + folder_.Path().string());
  environment.push_back("SDL_AUDIODRIVER=dummy");
  return ProcessLaunch{
      .Argv = {"dosbox", "-conf", (folder_.Path() / "dosbox.conf").string(), "-noconsole"},
      .Environment = std::move(environment),
      .OutputFd = logFd};
}

bool Session::CommandStarted(size_t index) const { return std::filesystem::exists(DriveY() / ControlFile('B', index)); }

void Session::Collect(RunResult& result) const {
  for (size_t index = 0; index < commands_.size(); ++index) {
    CommandResult command;
    if (std::filesystem::exists(DriveY() / ControlFile('E', index))) {
      command.ExitCode = ParseExitCode(ReadFile(DriveY() / ControlFile('R', index)));
    }
    command.Output = ReadFile(DriveY() / ControlFile('O', index));
    result.Commands.push_back(command);
  }
  for (const auto& entry : std::filesystem::recursive_directory_iterator(DriveC())) {
    if (entry.is_regular_file()) {
      result.Files[entry.path().lexically_relative(DriveC()).generic_string()] = ReadFile(entry.path());
    }
  }
  result.Log = ReadFile(LogPath());
}

}  // namespace dosbox
