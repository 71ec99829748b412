// The folders and files of one DOSBox run: drive C:, the runner's own drive
// Y: with the batch file that runs the commands, and DOSBox's configuration.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "dosbox_runner.h"
#include "process.h"
#include "temp_folder.h"

namespace dosbox {

class Session {
 public:
  // Lays out the folders and writes C:'s files, the batch file and the configuration.
  explicit Session(const RunRequest& request);

  // How to start DOSBox on this session, with `environment` added
  // (its stdout and stderr go to `logFd`).
  ProcessLaunch DosBoxLaunch(std::vector<std::string> environment, int logFd) const;
  std::filesystem::path LogPath() const { return folder_.Path() / "dosbox.log"; }
  std::filesystem::path ScratchPath(const std::string& name) const { return folder_.Path() / name; }

  // True once the batch file has started command `index`.
  bool CommandStarted(size_t index) const;

  // Fills the commands' results, the files of C: and the log.
  void Collect(RunResult& result) const;

 private:
  std::filesystem::path DriveC() const { return folder_.Path() / "c"; }
  std::filesystem::path DriveY() const { return folder_.Path() / "y"; }
  void WriteBatchFile() const;
  void WriteConfiguration() const;

  std::vector<Command> commands_;
  bool upperMemory_ = true;
  TempFolder folder_;
};

}  // namespace dosbox
