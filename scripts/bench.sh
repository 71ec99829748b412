#!/usr/bin/env bash
# Builds what the benchmark needs and prints every performance figure, one
# "name: value" a line (instruction counts on the testbed, resident sizes,
# stack peaks). BUILD_DIR chooses the build directory (default: build/).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}

"$root/scripts/install-packages.sh"
cmake -S "$root" -B "$build_dir" >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target bench >/dev/null
"$build_dir/bench/bench"
