#!/usr/bin/env bash
# The Run action, from the click's handler to the emulator's start, against sh -c 'Ko-Ba! ...'
# spawned with posix_spawn and timed to the same start: at most 2 x. Builds the benchmarks
# (Release) in $BUILD (default ./build-bench); exits non-zero when the target is missed.
set -euo pipefail

source "$(dirname "$0")/build.sh" run_bench
QT_QPA_PLATFORM=offscreen "$build/bench/run_bench" "${ROUNDS:-500}" 2>/dev/null
