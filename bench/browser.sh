#!/usr/bin/env bash
# How fast the file browser fills, side by side with `find` on the same folders and with the
# floor (a plain readdir, match and sort loop in one process):
#   - a folder of 100,000 files, 50,000 of them matching "*.pce": the file list, and opening
#     the folder in the linked lists (one reading for both), must each take at most half the
#     time of `find DIR -maxdepth 1 -iname '*.pce'`, and the process's peak memory may grow by
#     at most 10 MiB over an empty folder;
#   - a folder of 10,000 sub-directories: the directory list must take at most half the time
#     of `find DIR -mindepth 1 -maxdepth 1 -type d`;
#   - a folder of 1,000,000 files (500,000 matching; LATENCY_FILES to change): the time from
#     Return on it to the next repaint, and how late keys are answered while it is read
#     (targets: within 100 ms).
# Builds the benchmark (Release) in $BUILD (default ./build-bench), prints each ratio and the
# memory growth, and exits non-zero when a target is missed.
set -euo pipefail
rounds="${ROUNDS:-3}"

source "$(dirname "$0")/build.sh" browser_bench
bench="$build/bench/browser_bench"
export QT_QPA_PLATFORM=offscreen

fixtures="$(mktemp -d)"
trap 'rm -rf "$fixtures"' EXIT
mkdir "$fixtures/files" "$fixtures/dirs" "$fixtures/empty"
echo "Creating the folders in $fixtures ..."
(CDPATH='' cd -- "$fixtures/files" &&
  seq -f 'game%06g.pce' 1 25000 | xargs touch &&
  seq -f 'Game%06g.PCE' 25001 50000 | xargs touch &&
  seq -f 'other%06g.txt' 1 50000 | xargs touch)
(CDPATH='' cd -- "$fixtures/dirs" && seq -f 'folder%05g' 1 10000 | xargs mkdir)

# The median wall time of a command in milliseconds, from hyperfine.
find_ms() {
  local csv="$fixtures/hyperfine.csv"
  hyperfine -N --style none --warmup 3 --runs 20 --export-csv "$csv" "$1" >/dev/null 2>&1
  awk -F, 'NR == 2 { printf "%.3f", $4 * 1000 }' "$csv"
}

# One field ("median_ms", "growth_kib") of the benchmark program's report.
field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p" <<<"$2"; }

status=0
check() {  # name, mode, folder, find command
  local name="$1" mode="$2" folder="$3" command="$4" ratios=() report
  for ((round = 1; round <= rounds; round++)); do
    local find_time widget_time
    find_time="$(find_ms "$command")"
    report="$("$bench" "$mode" "$folder" "$fixtures/empty" 21 2>/dev/null)"
    widget_time="$(field median_ms "$report")"
    ratios+=("$(awk -v w="$widget_time" -v f="$find_time" 'BEGIN { printf "%.3f", w / f }')")
    printf '  %s round %d: widget %s ms, find %s ms\n' "$name" "$round" "$widget_time" "$find_time"
  done
  local ratio
  ratio="$(printf '%s\n' "${ratios[@]}" | sort -n | awk '{ r[NR] = $1 } END { print r[int((NR + 1) / 2)] }')"
  printf '%s: %s x the time of find (target at most 0.5)\n' "$name" "$ratio"
  if awk -v r="$ratio" 'BEGIN { exit !(r > 0.5) }'; then
    echo "  MISSED: $name is slower than half of find"
    status=1
  fi
  last_report="$report"
}

floor="$(field median_ms "$("$bench" floor "$fixtures/files" "$fixtures/empty" 21 2>/dev/null)")"
printf 'floor, readdir + match + sort in one loop: %s ms\n' "$floor"
check "file list, 50,000 of 100,000 files" files "$fixtures/files" \
  "find $fixtures/files -maxdepth 1 -iname '*.pce'"
growth="$(field growth_kib "$last_report")"
printf '  file list against the floor: %s x\n' \
  "$(awk -v w="$(field median_ms "$last_report")" -v f="$floor" 'BEGIN { printf "%.2f", w / f }')"
printf 'file list peak memory growth: %s KiB (target at most 10240 KiB)\n' "$growth"
if ((growth > 10240)); then
  echo "  MISSED: the file list's peak memory grows by more than 10 MiB"
  status=1
fi
check "opening the folder, both lists" open "$fixtures/files" \
  "find $fixtures/files -maxdepth 1 -iname '*.pce'"
printf 'opening: peak memory growth %s KiB (target at most 10240 KiB)\n' \
  "$(field growth_kib "$last_report")"
if (($(field growth_kib "$last_report") > 10240)); then
  echo "  MISSED: opening the folder grows the peak memory by more than 10 MiB"
  status=1
fi
check "directory list, 10,000 sub-directories" dirs "$fixtures/dirs" \
  "find $fixtures/dirs -mindepth 1 -maxdepth 1 -type d"

huge="${LATENCY_FILES:-1000000}"
echo "Creating a folder of $huge files ..."
mkdir -p "$fixtures/parent/huge"
(CDPATH='' cd -- "$fixtures/parent/huge" &&
  seq -f 'game%07g.pce' 1 $((huge / 2)) | xargs touch &&
  seq -f 'other%07g.txt' 1 $((huge / 2)) | xargs touch)
printf 'find over it: %s ms\n' "$(find_ms "find $fixtures/parent/huge -maxdepth 1 -iname '*.pce'")"
printf 'floor over it: %s ms\n' \
  "$(field median_ms "$("$bench" floor "$fixtures/parent/huge" "$fixtures/empty" 5 2>/dev/null)")"
for ((round = 1; round <= rounds; round++)); do
  report="$("$bench" latency "$fixtures/parent/huge" "$fixtures/empty" 2>/dev/null)"
  echo "  $huge files, round $round: $report"
done
for name in repaint_ms key_max_ms; do
  if awk -v v="$(field "$name" "$report")" 'BEGIN { exit !(v > 100) }'; then
    echo "  MISSED: $name above 100 ms"
    status=1
  fi
done
exit "$status"
