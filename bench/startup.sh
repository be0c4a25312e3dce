#!/usr/bin/env bash
# Start-up of the real program in a real X server (Xvfb), side by side with two bare Qt Widgets
# programs of the same window size (one empty window; one with a menu bar and a line of text),
# all measured the same way, in turns whose order rotates each round, each with a fresh HOME:
# from exec to the first paint of the window (X Damage), CPU time until the program idles (all
# threads, ended ones too), and peak memory. Targets against the program with menu bar and
# text: first paint and CPU time at most 1.2 x, peak memory at most 1.1 x, by the ratio of the
# medians and by the median of each round's ratio. Builds the benchmarks (Release) in $BUILD
# (default ./build-bench); exits non-zero when a target is missed.
# KOBALNCH names another build of the program to measure (default: the one built here).
set -euo pipefail
rounds="${ROUNDS:-40}"

source "$(dirname "$0")/build.sh" startup_bench bare_window kobalnch
source "$here/bench/x_server.sh"

# The program starts in a folder with a few games, as a user starts it.
mkdir "$work/games"
touch "$work/games/"{bomberman,r-type,splatterhouse}.pce "$work/games/gate.iso"
CDPATH='' cd -- "$work/games"
measure "$build/bench/startup_bench" "$rounds" "${KOBALNCH:-$build/app/kobalnch}" \
  "$build/bench/bare_window" "$build/bench/bare_window menu-text"
