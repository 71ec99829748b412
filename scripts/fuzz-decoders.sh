#!/usr/bin/env bash
# Builds the decoder fuzzer (with AddressSanitizer and UBSan, as the host
# build has them) and runs it on FRAMES random frames (default 10 million),
# split over JOBS processes with seeds of their own (default: the number of
# CPUs, at most 8). Prints each run's count and time and the total; fails
# when any run finds a fault.
#   scripts/fuzz-decoders.sh [FRAMES [JOBS]]
# BUILD_DIR chooses the build directory (default: build/ in the repository).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}
frames=${1:-10000000}
jobs=${2:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}

cmake -S "$root" -B "$build_dir" > /dev/null
cmake --build "$build_dir" --target decoder_fuzz -j "$(nproc)" > /dev/null

start=$(date +%s.%N)
pids=()
for ((job = 0; job < jobs; job++)); do
  share=$(( frames / jobs + (job < frames % jobs ? 1 : 0) ))
  "$build_dir/bench/decoder_fuzz" "$share" $(( 1000003 * (job + 1) )) &
  pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do
  wait "$pid" || failed=1
done
end=$(date +%s.%N)
awk -v frames="$frames" -v jobs="$jobs" -v start="$start" -v end="$end" \
  'BEGIN { printf "fuzz-decoders: %d frames in %d processes, %.1f s wall clock\n", frames, jobs, end - start }'
exit $failed
