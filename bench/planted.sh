#!/usr/bin/env bash
# Shows that a benchmark catches what it exists for: builds the program with one planted
# regression (bench/regressions/NAME.patch, applied to a copy of the committed tree in a
# folder of its own; this checkout is left as it is) and runs the benchmark on that build
# (KOBALNCH), with the floors and tools built from this checkout. Succeeds when the benchmark
# misses; fails when it does not.
#   bash bench/planted.sh slower-sort browser        # opening a folder
#   bash bench/planted.sh key-handler-sleep browser  # keys while a folder is read; a letter
#   bash bench/planted.sh heavier-start startup      # start-up
#   bash bench/planted.sh run-through-shell run      # Run
# The benchmarks' own settings (SIZES, NAMES, ROUNDS, ...) pass through.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 REGRESSION BENCHMARK (regressions: bench/regressions/*.patch)" >&2
  exit 2
fi
here="$(CDPATH='' cd -- "$(dirname -- "$0")/.." && pwd)"
patch_file="$here/bench/regressions/$1.patch"
[ -f "$patch_file" ] || { echo "no such regression: $patch_file" >&2; exit 2; }
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
git -C "$here" archive HEAD | tar -x -C "$tree"
# Outside any repository, git apply works on the files as patch(1) does.
(CDPATH='' cd -- "$tree" && GIT_CEILING_DIRECTORIES="$tree" git apply -p1 "$patch_file")
log="$tree/build.log"
if ! { cmake -S "$tree" -B "$tree/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DKOBALNCH_BUILD_TESTS=OFF && cmake --build "$tree/build" --parallel "${BENCH_JOBS:-4}" \
  --target kobalnch; } >"$log" 2>&1; then
  echo "The build with the planted regression failed:" >&2
  cat "$log" >&2
  exit 1
fi
echo "== $2, on the program with the planted regression \"$1\" =="
if KOBALNCH="$tree/build/app/kobalnch" bash "$here/bench/$2.sh"; then
  echo "The planted regression \"$1\" was NOT caught by the $2 benchmark."
  exit 1
fi
echo "The planted regression \"$1\" was caught: the $2 benchmark missed."
