#!/usr/bin/env bash
# Builds every benchmark under bench/ and runs each one briefly.
#   bench/run.sh [benchmark options...]     e.g. --benchmark_filter=BM_FrameWork
# BUILD names the build directory (default: build), MIN_TIME the least time in
# seconds each benchmark runs (default: 0.05). Benchmark executables are the
# ones whose names end in _bench.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
build="${BUILD:-build}"
min_time="${MIN_TIME:-0.05}"

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
# A build directory made before a benchmark folder existed does not know it yet.
cmake -S . -B "$build" >/dev/null

if grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$build/CMakeCache.txt"; then
  cmake --build "$build" --target bench/all
else
  cmake --build "$build" -j "$(nproc)"
fi

shopt -s nullglob
benchmarks=("$build"/bin/*_bench)
if [ ${#benchmarks[@]} -eq 0 ]; then
  echo "bench/run.sh: no benchmark executables (*_bench) in $build/bin" >&2
  exit 1
fi

status=0
for benchmark in "${benchmarks[@]}"; do
  echo "== $(basename "$benchmark")"
  "$benchmark" --benchmark_min_time="$min_time" "$@" || status=1
done
exit $status
