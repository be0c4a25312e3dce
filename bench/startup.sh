#!/usr/bin/env bash
# Start-up of the real program in a real X server (Xvfb), side by side with two bare Qt Widgets
# programs of the same window size (one empty window; one with a menu bar and a line of text),
# all measured the same way, alternately, in one run: from exec to the first paint of the window
# (X Damage), CPU time until the program idles, and peak memory. Targets against the program
# with menu bar and text: first paint and CPU time at most 1.25 x, peak memory at most 1.15 x.
# Builds the benchmarks (Release) in $BUILD (default ./build-bench); exits non-zero when a
# target is missed.
set -euo pipefail
rounds="${ROUNDS:-40}"

source "$(dirname "$0")/build.sh" startup_bench bare_window kobalnch

work="$(mktemp -d)"
exec 5>"$work/display"
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY QT_QPA_PLATFORM=xcb

# The program starts in a folder with a few games, as a user starts it.
mkdir "$work/games"
touch "$work/games/"{bomberman,r-type,splatterhouse}.pce "$work/games/gate.iso"
CDPATH='' cd -- "$work/games"
"$build/bench/startup_bench" "$rounds" "$build/app/kobalnch" "$build/bench/bare_window" \
  "$build/bench/bare_window menu-text" 2>/dev/null
