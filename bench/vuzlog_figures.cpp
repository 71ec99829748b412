// vuzlog's speed: the summary of a generated 200,000-line log, timed on the
// program itself, in lines per second.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "figures.h"
#include "expected_texts.h"

namespace {

constexpr unsigned LogLines = 200000;

// A log of the usual calls with a folded run now and then, LogLines lines in
// all, heading included.
std::string GeneratedLog() {
  static const char* const Calls[] = {
      " $21 $3D Open (Read-only)    C:\\DATA\\CUSTOMER.DAT -> Handle 5",
      " $21 $3F Read File           Handle 5, 512 bytes -> read 512 bytes",
      " $21 $42 Seek From Start     Handle 5, 1024 bytes -> to byte 1024",
      " $21 $40 Write File          Handle 1, 12 bytes -> wrote 12 bytes",
      " $21 $3E Close File          Handle 5",
      " $21 $3D Open (Re*d-only)    C:\\DATA\\MISSING.DAT -> Error 2",
      " $21 $4E Find First File     [      ] *.DAT -> CUSTOMER.DAT",
      " $21 $02 Display Character   $48 (H)",
      " $25 $00 Absolute Read       Disk 2, 1 sectors, Sector $0000",
      " $21 $2C Get System Time     -> 10:11:12.13",
  };
  std::string log = expected::Heading(false);
  // The heading counts as four lines here; the total comes out right only while Heading(false)
  // yields that many.
  unsigned lines = 4;
  for (unsigned i = 0; lines != LogLines; ++i) {
    // Every fiftieth round adds a folded run of three lines instead of a call. The loop ends only
    // on exact equality, so a run that would overshoot is refused: at 199,998 lines, three more
    // would pass the limit and a plain call goes in.
    if (i % 50 == 49 && lines + 3 <= LogLines) {
      log += "\r\n                    < call repeated 7 more times >\r\n\r\n";
      lines += 3;
      continue;
    }
    log += std::string(Calls[i % std::size(Calls)]) + "\r\n";
    ++lines;
  }
  return log;
}

}  // namespace

void VuzlogFigures() {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "vuzlog-bench.log";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the command reads it; binary mode keeps each CR LF as written.
  std::ofstream(path, std::ios::binary) << GeneratedLog();
  const std::string command = std::string(VUZLOG) + " summary " + path.string() + " >/dev/null";
  const auto start = std::chrono::steady_clock::now();
  const int status = std::system(command.c_str());
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::filesystem::remove(path);
  // The time includes starting the shell and the program. A failed run prints 0 rather than a
  // speed.
  Figure("vuzlog-summary-lines-per-second", status == 0 ? static_cast<uint64_t>(LogLines / seconds) : 0);
}
