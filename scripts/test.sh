#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through
# ctest (unit, testbed and DOSBox tests); fails when any test fails.
# BUILD_DIR chooses the build directory (default: build/ in the repository).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}
jobs=$(nproc)

"$root/scripts/install-packages.sh"
cmake -S "$root" -B "$build_dir"
cmake --build "$build_dir" -j "$jobs"
cd "$build_dir"
ctest --output-on-failure --no-tests=error -j "$jobs"
