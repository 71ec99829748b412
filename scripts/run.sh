#!/usr/bin/env bash
# Installs what is missing, builds VUZ-TSR.COM and runs it in DOSBox: the
# logger is installed with "VUZ-TSR.COM VUZ.LOG", then a sample program makes
# its DOS calls, then a second passes so that the logger writes them out.
# Prints what each command printed and its exit code, then the files they
# left on C:, the log VUZ.LOG among them (turned from code page 437 into
# UTF-8 for the terminal).
# BUILD_DIR chooses the build directory (default: build/ in the repository).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}
log_file=VUZ.LOG

"$root/scripts/install-packages.sh"
cmake -S "$root" -B "$build_dir" >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target vuz_tsr guest_sample guest_wait_ticks dosbox_run

# SAMPLE.COM (tests/dosbox/sample.cpp) makes a directory and works in it:
# creates, writes, seeks, reads, renames, finds and deletes a file, then
# removes the directory. WAIT.COM lets about a second pass without calling
# DOS: the logger's flush runs then.
"$build_dir/tests/dosbox/dosbox_run" \
  --copy "$build_dir/src/VUZ-TSR.COM" \
  --copy "$build_dir/tests/dosbox/SAMPLE.COM" \
  --copy "$build_dir/tests/dosbox/WAIT.COM" \
  "VUZ-TSR.COM $log_file" \
  "SAMPLE.COM" \
  "WAIT.COM" |
  iconv -f CP437 -t UTF-8
