#!/usr/bin/env bash
# Installs what is missing, builds VUZ-TSR.COM and runs it in DOSBox: the
# logger first, then a sample program; prints what both printed and every
# file they wrote on C:, the log file among them once the logger writes one.
# BUILD_DIR chooses the build directory (default: build/ in the repository).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}
log_file=VUZ.LOG

"$root/scripts/install-packages.sh"
cmake -S "$root" -B "$build_dir" >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target vuz_tsr guest_key_code dosbox_run

# The sample program reads a key (here from KEY.IN), writes it to KEY.TXT
# and exits with its code: a few DOS calls for the logger to watch.
"$build_dir/tests/dosbox/dosbox_run" \
  --copy "$build_dir/src/VUZ-TSR.COM" \
  --copy "$build_dir/tests/dosbox/KEYCODE.COM" \
  --put KEY.IN=A \
  "VUZ-TSR.COM $log_file" \
  "KEYCODE.COM < KEY.IN"
