#!/usr/bin/env bash
# An emulator still running when the window closes: the program stays until it has ended,
# passes on what it writes to its standard error at its end, and then ends with exit code 0.
#
# Usage: launch_outlives_window_test.sh PROGRAM STUB_EMULATOR
set -euo pipefail

program="$1"
stub="$2"
patience=200 # tenths of a second a step may take
# shellcheck source=../x_session.sh
source "$(dirname "$0")/../x_session.sh"

runs_started() { grep -q '^started$' "$work/stub-out/log" 2>/dev/null; }
last_word_passed_on() { grep -q '^the emulator'"'"'s last word$' "$work/app.log"; }

start_x_server 1024 768

games="$work/games"
mkdir -p "$games" "$work/bin" "$work/stub-out"
touch "$games/game.pce"
cp "$stub" "$work/bin/Ko-Ba!"
# The emulator waits for the gate, then writes its last word to its standard error and ends.
export PATH="$work/bin:$PATH" KOBA_STUB_DIR="$work/stub-out" KOBA_STUB_GATE="$work/gate"
export KOBA_STUB_ERROR="the emulator's last word"

start_main_window "$games" "$program"
xdotool windowfocus --sync "$main"

# The file list's first line (10,154 of the client area), then the Run button (206,98).
xdotool mousemove --window "$main" 40 $((menu_height + 162)) click 1
xdotool mousemove --window "$main" 405 $((menu_height + 119)) click 1
wait_until "$patience" runs_started || fail "the Run button started no emulator"

# File, Exit closes the window while the emulator runs; the program must not end with it.
choose_menu_item "$main" f e
wait_until "$patience" not_visible "^Orvils Ko-ba! Front End\$" || fail "File, Exit left the window"
fail_if_program_ended "the emulator, whose gate is still shut"

touch "$work/gate"
wait_until "$patience" program_ended || fail "the program did not end after the emulator"
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "the program ended with exit code $status"
last_word_passed_on || fail "the emulator's standard error at its end was not passed on"
echo "PASS: the program ended after the emulator it started, its last word passed on"
