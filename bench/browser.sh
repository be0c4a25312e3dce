#!/usr/bin/env bash
# The file browser with huge folders, on tmpfs (/dev/shm, else the build folder), folders of
# 100,000, 1,000,000 and 3,000,000 files (SIZES to change), half of them matching "*.pce", and
# a sub-directory per thousand files:
#   - opening the folder in the linked lists, offscreen, against the floor (a plain loop that
#     lists the same sub-directories and matching files, each sorted without regard to case),
#     round by round in one process: at most 1.1 x, by the ratio of the medians and by the
#     median of each round's ratio;
#   - at 1,000,000 files and more, the real program in Xvfb answering real keys (XTest) while
#     it reads the folder and while the lists arrive, each key timed to the next drawing into
#     the directory list (X Damage): at most 50 ms, the worst key.
# Builds the benchmarks (Release) in $BUILD (default ./build-bench); exits non-zero when a
# target is missed.
# KOBALNCH names another build of the program to measure (default: the one built here).
set -euo pipefail
sizes="${SIZES:-100000 1000000 3000000}"

source "$(dirname "$0")/build.sh" browser_bench key_bench kobalnch
source "$here/bench/x_server.sh"

place=/dev/shm
[ -d "$place" ] && [ -w "$place" ] || place="$build"
fixtures="$(mktemp -d -p "$place")"
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work" "$fixtures"' EXIT
mkdir "$fixtures/empty"

status=0
# Prints a field ("ratio", "key_worst_ms", ...) of a benchmark's report.
field() { sed -n "s/.*\<$1=\([0-9.-]*\).*/\1/p" <<<"$2"; }
verdict() {  # what, value, target
  if awk -v v="$2" -v t="$3" 'BEGIN { exit !(v <= t) }'; then
    echo "  $1: $2 (target at most $3): met"
  else
    echo "  $1: $2 (target at most $3): MISSED"
    status=1
  fi
}

for size in $sizes; do
  echo "Folder of $size files:"
  mkdir -p "$fixtures/parent/huge"
  measure "$build/bench/browser_bench" make "$fixtures/parent/huge" "$size"
  rounds=$((size >= 3000000 ? 7 : size >= 1000000 ? 11 : 21))
  report="$(QT_QPA_PLATFORM=offscreen measure "$build/bench/browser_bench" compare \
    "$fixtures/parent/huge" "$fixtures/empty" "$rounds")"
  echo "  opening, $rounds rounds: $report"
  verdict "opening against the floor (medians)" "$(field ratio "$report")" 1.1
  verdict "opening against the floor (round by round)" "$(field round_ratio "$report")" 1.1
  if ((size >= 1000000)); then
    report="$(CDPATH='' cd -- "$fixtures/parent" &&
      measure "$build/bench/key_bench" "${KOBALNCH:-$build/app/kobalnch}" "$fixtures/parent/huge")" || true
    echo "  real keys: $report"
    if [ -z "$report" ]; then
      echo "  real keys: no report: MISSED"
      status=1
    else
      verdict "Return on the folder to its answer, ms" "$(field return_ms "$report")" 50
      verdict "the worst key while read and listed, ms" "$(field key_worst_ms "$report")" 50
    fi
  fi
  rm -rf "$fixtures/parent"
done
exit "$status"
