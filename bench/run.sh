#!/usr/bin/env bash
# The Run action as the user feels it: a real click on the Run button (XTest, in Xvfb) to the
# emulator's start (a stand-in that notes its first instruction's time), against
# `sh -c 'Ko-Ba! ...'` started by the benchmark to the same stand-in's start, in turns (ROUNDS
# rounds, default 15), with 1, 10 and 100 games already running (RUNNING): at most 1.5 x.
# Builds the benchmarks (Release) in $BUILD (default ./build-bench); exits non-zero when the
# target is missed.
# KOBALNCH names another build of the program to measure (default: the one built here).
set -euo pipefail

source "$(dirname "$0")/build.sh" run_bench emulator_stub kobalnch
source "$here/bench/x_server.sh"

mkdir "$work/bin" "$work/games"
cp "$build/bench/emulator_stub" "$work/bin/Ko-Ba!"
touch "$work/games/game.pce"
export PATH="$work/bin:$PATH"
CDPATH='' cd -- "$work/games"
# shellcheck disable=SC2086  # the levels are words
measure "$build/bench/run_bench" "${KOBALNCH:-$build/app/kobalnch}" "${ROUNDS:-15}" \
  ${RUNNING:-1 10 100}
