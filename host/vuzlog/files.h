// The files view: every path the log names, in order of first appearance,
// with what was done to it and the result. Handles count against the path
// they were opened for, until they are closed.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "log_parser.h"

struct FileAction {
  std::optional<uint8_t> Function;
  std::string Operation;
  std::string Result;  // "Handle 5", "Error 2", "successful", "as NEW.TXT: successful", ...
  std::optional<unsigned> Handle;  // the handle the call gave, of an open, create or duplicate
  std::optional<unsigned> Error;
  uint64_t Count = 0;  // alike actions, folded repeats included
};

struct FileEntry {
  std::string Path;  // as the program named it; "(handle N)" for a handle the log never saw opened
  std::vector<FileAction> Actions;  // in order of first appearance
};

std::vector<FileEntry> ListFiles(const std::vector<LogRecord>& records);
std::string FilesText(const std::vector<FileEntry>& files, bool names);
nlohmann::json FilesJson(const std::vector<FileEntry>& files);
