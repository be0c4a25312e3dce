#!/usr/bin/env bash
# The file browser with huge folders, measured in the real program from outside (Xvfb, real
# keys through XTest, drawings seen through X Damage). Folders of 100,000, 1,000,000 and
# 3,000,000 files (SIZES), each made twice (NAMES): "scrambled", names as people give them (6
# to 28 characters of mixed case, digits, spaces, '-' and '_', in no order), and "counting",
# game0000000.pce and on in counting order; half of the files match "*.pce", and there is a
# sub-directory per thousand files. For each folder:
#   - opening it: Return on its line to the last drawing of both lists, against the floor
#     (bench/listing_floor, a plain listing written apart from the program), in turns, ROUNDS
#     rounds (default 15): at most 1.1 x, by the ratio of the medians and by the median of the
#     rounds' ratios;
#   - beside it, for information, the browser's own code offscreen: its listing on a thread
#     against the widgets filled from it (OWN_ROUNDS rounds, default 5), and the peak memory an
#     opening adds;
#   - at 1,000,000 files and more, real keys from the Return on, every 30 ms, into a check box
#     (KEY_OPENINGS openings, default 3): the worst at most 50 ms.
# Then a letter typed into the file list of a folder of 3,000,000 games (LETTER_FILES), timed to
# the next drawing, ROUNDS rounds: the median at most 50 ms.
# The folders are made in BENCH_FIXTURES (default /dev/shm, else the build folder). Builds the
# benchmarks (Release) in $BUILD (default ./build-bench); exits non-zero when a target is
# missed. KOBALNCH names another build of the program to measure (default: the one built here).
set -euo pipefail
sizes="${SIZES:-100000 1000000 3000000}"
kinds="${NAMES:-scrambled counting}"
rounds="${ROUNDS:-15}"

source "$(dirname "$0")/build.sh" browser_bench listing_floor open_bench key_bench letter_bench \
  kobalnch
source "$here/bench/x_server.sh"
program="${KOBALNCH:-$build/app/kobalnch}"

place="${BENCH_FIXTURES:-/dev/shm}"
[ -d "$place" ] && [ -w "$place" ] || place="$build"
fixtures="$(mktemp -d -p "$place")"
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work" "$fixtures"' EXIT
mkdir "$fixtures/empty"

status=0

for size in $sizes; do
  for kind in $kinds; do
    echo "Folder of $size files, $kind names:"
    mkdir -p "$fixtures/parent/huge"
    QT_QPA_PLATFORM=offscreen measure "$build/bench/browser_bench" make "$fixtures/parent/huge" \
      "$size" "$kind"
    (
      CDPATH='' cd -- "$fixtures/parent"
      measure "$build/bench/open_bench" "$program" "$build/bench/listing_floor" \
        "$fixtures/parent/huge" "$rounds" 1.1
    ) | sed 's/^/  opening: /' || status=1
    own="$(QT_QPA_PLATFORM=offscreen measure "$build/bench/browser_bench" compare \
      "$fixtures/parent/huge" "$fixtures/empty" "${OWN_ROUNDS:-5}")" || status=1
    echo "  the browser's own code offscreen (information): $own"
    if ((size >= 1000000)); then
      (
        CDPATH='' cd -- "$fixtures/parent"
        measure "$build/bench/key_bench" "$program" "$fixtures/parent/huge" "${KEY_OPENINGS:-3}"
      ) | sed 's/^/  real keys: /' || status=1
    fi
    rm -rf "$fixtures/parent"
  done
done

letters="${LETTER_FILES:-3000000}"
echo "A letter typed into the file list of $letters games (scrambled names):"
mkdir "$fixtures/games"
QT_QPA_PLATFORM=offscreen measure "$build/bench/browser_bench" make "$fixtures/games" \
  "$letters" games
(
  CDPATH='' cd -- "$fixtures/games"
  measure "$build/bench/letter_bench" "$program" "$rounds"
) | sed 's/^/  /' || status=1
rm -rf "$fixtures/games"
exit "$status"
