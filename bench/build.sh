# shellcheck shell=bash
# Builds the given benchmark targets (Release, warnings as errors, without the tests) in $BUILD,
# default ./build-bench, with BENCH_JOBS (default 4) jobs; sourced by the benchmark scripts,
# which then find them under "$build". The build's output is shown only when it fails.
here="$(CDPATH='' cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD:-$here/build-bench}"
build_log="$(mktemp)"
if ! { cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKOBALNCH_BUILD_BENCH=ON \
  -DKOBALNCH_BUILD_TESTS=OFF -DKOBALNCH_WERROR=ON &&
  cmake --build "$build" --parallel "${BENCH_JOBS:-4}" --target "$@"; } >"$build_log" 2>&1; then
  echo "The benchmarks' build failed:" >&2
  cat "$build_log" >&2
  rm -f "$build_log"
  exit 1
fi
rm -f "$build_log"
# The benchmarks run on a few cores of their own (BENCH_CPUS, default 12-14), so that the
# programs compared meet the same processors.
# shellcheck disable=SC2034  # used by the scripts that source this one
pinned=(taskset -c "${BENCH_CPUS:-12-14}")
