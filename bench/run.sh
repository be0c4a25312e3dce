#!/usr/bin/env bash
# The Run action, from the handler's start to the start request made, against spawning
# /bin/true the same way: at most 1.5 x. Builds the benchmarks (Release) in $BUILD (default
# ./build-bench); exits non-zero when the target is missed.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD:-$here/build-bench}"

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKOBALNCH_BUILD_BENCH=ON \
  -DKOBALNCH_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target run_bench >/dev/null
QT_QPA_PLATFORM=offscreen "$build/bench/run_bench" "${ROUNDS:-500}" 2>/dev/null
