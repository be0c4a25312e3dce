#!/usr/bin/env bash
# The Run action, from the handler's start to the start request made, against spawning
# sh -c 'Ko-Ba! ...' the same way: at most 2 x. Builds the benchmarks (Release) in $BUILD (default
# ./build-bench); exits non-zero when the target is missed.
set -euo pipefail

source "$(dirname "$0")/build.sh" run_bench
QT_QPA_PLATFORM=offscreen "$build/bench/run_bench" "${ROUNDS:-500}" 2>/dev/null
