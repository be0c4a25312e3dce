#!/usr/bin/env bash
# Start-up and idle memory of the real program in a real X server (Xvfb), side by side with a
# bare Qt Widgets program that shows one empty window of the same size:
#   - from exec to the main window shown: at most 1.25 x the bare program's time;
#   - peak memory idle after start: at most 1.3 x the bare program's.
# Builds the benchmarks (Release) in $BUILD (default ./build-bench); exits non-zero when a
# target is missed.
set -euo pipefail
rounds="${ROUNDS:-15}"

source "$(dirname "$0")/build.sh" startup_bench bare_window kobalnch

work="$(mktemp -d)"
exec 5>"$work/display"
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$work/display")" QT_QPA_PLATFORM=xcb

# The program starts in a folder with a few games, as a user starts it.
mkdir "$work/games"
touch "$work/games/"{bomberman,r-type,splatterhouse}.pce "$work/games/gate.iso"
CDPATH='' cd -- "$work/games"
"$build/bench/startup_bench" "$rounds" "$build/app/kobalnch" "$build/bench/bare_window" \
  "$build/bench/bare_window text" 2>/dev/null
