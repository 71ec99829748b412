#!/usr/bin/env bash
# Installs what is missing, builds VUZ-TSR.COM and VUZ.COM and runs them in
# DOSBox: the logger is installed with "VUZ-TSR.COM VUZ.LOG", VUZ.COM selects
# the IOCTL and memory functions, which the logger leaves out at start-up,
# then a sample program makes its DOS calls, then a second passes so that the
# logger writes them out.
# Prints what each command printed and its exit code, then the files they
# left on C:, the log VUZ.LOG among them (turned from code page 437 into
# UTF-8 for the terminal). Then vuzlog's summary and file list of that log.
# BUILD_DIR chooses the build directory (default: build/ in the repository).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}
log_file=VUZ.LOG

"$root/scripts/install-packages.sh"
cmake -S "$root" -B "$build_dir" >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target vuz_tsr vuz_config guest_sample guest_wait_ticks dosbox_run vuzlog

# SAMPLE.COM (tests/dosbox/sample.cpp) makes calls of every group: the
# version, the drive and its free space, the date, a vector, an IOCTL query
# and a memory block; then it makes a directory and works in it: creates,
# writes, seeks, reads, renames, finds and deletes a file, the same through
# an FCB, then removes the directory. WAIT.COM lets about a second pass
# without calling DOS: the logger's flush runs then.
"$build_dir/tests/dosbox/dosbox_run" \
  --copy "$build_dir/src/VUZ-TSR.COM" \
  --copy "$build_dir/config/VUZ.COM" \
  --copy "$build_dir/tests/dosbox/SAMPLE.COM" \
  --copy "$build_dir/tests/dosbox/WAIT.COM" \
  --save "$log_file=$build_dir/$log_file" \
  "VUZ-TSR.COM $log_file" \
  "VUZ.COM +44 +48-4A" \
  "SAMPLE.COM" \
  "WAIT.COM" |
  iconv -f CP437 -t UTF-8

vuzlog=$build_dir/host/vuzlog/vuzlog
echo
echo "\$ vuzlog summary $log_file"
"$vuzlog" summary "$build_dir/$log_file"
echo
echo "\$ vuzlog files $log_file"
"$vuzlog" files "$build_dir/$log_file"
