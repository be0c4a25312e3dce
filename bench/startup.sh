#!/usr/bin/env bash
# Start-up of the real program in a real X server (Xvfb), side by side with plain Qt Widgets
# programs of the same window size, written apart from the program: an empty window (for
# information); a menu bar and a line of text; the main window's widgets in their places
# (bench/form_window); and, for information, the same widgets in a child of the process started,
# as the program runs (what the fork costs a Qt program). All are measured the same way, in turns whose order rotates each
# round (ROUNDS, default 40), each with a fresh HOME: from exec to the first paint of the
# window (X Damage), CPU time until the program idles (all threads, ended ones too), and peak
# memory. Targets, by the ratio of the medians and by the median of each round's ratio: first
# paint and CPU time at most 1.15 x the menu bar and text and at most 1.0 x the widgets
# program; peak memory at most 1.05 x the widgets program. Builds the benchmarks (Release) in
# $BUILD (default ./build-bench); exits non-zero when a target is missed.
# KOBALNCH names another build of the program to measure (default: the one built here).
set -euo pipefail
rounds="${ROUNDS:-40}"

source "$(dirname "$0")/build.sh" startup_bench bare_window form_window kobalnch
source "$here/bench/x_server.sh"

# The program starts in a folder with a few games, as a user starts it.
mkdir "$work/games"
touch "$work/games/"{bomberman,r-type,splatterhouse}.pce "$work/games/gate.iso"
CDPATH='' cd -- "$work/games"
measure "$build/bench/startup_bench" "$rounds" "${KOBALNCH:-$build/app/kobalnch}" \
  - - "$build/bench/bare_window" \
  1.15 - "$build/bench/bare_window menu-text" \
  1.0 1.05 "$build/bench/form_window" \
  - - "$build/bench/form_window child"
