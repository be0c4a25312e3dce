#!/usr/bin/env bash
# The real program in a real X server of its own, driven from outside as a user drives it: it
# starts in a games folder with the stub emulator on the search path; a click selects the game,
# a click on the Run button launches it, File, Run Ko-Ba! by keys launches it again, and File,
# Exit ends the program with exit code 0. The stub's record must hold exactly the chosen
# options and the game, run in the games folder.
#
# Usage: real_launch_test.sh PROGRAM STUB_EMULATOR [WRAPPER...]
#   A wrapper (for instance valgrind with its options) runs the program; it must exit with the
#   program's exit code, or a code of its own when it finds errors.
set -euo pipefail

program="$1"
stub="$2"
shift 2
wrapper=("$@")
patience=200 # tenths of a second a step may take; far more under a wrapper
[ ${#wrapper[@]} -eq 0 ] || patience=1200
# shellcheck source=../x_session.sh
source "$(dirname "$0")/../x_session.sh"

runs_ended() { [ "$(grep -c '^ended$' "$work/stub-out/log" 2>/dev/null)" -ge "$1" ]; }

start_x_server 1024 768

# The games folder: one cartridge image among other files; the stub emulator elsewhere, first
# on the search path.
games="$work/my games"
mkdir -p "$games" "$work/bin" "$work/stub-out"
touch "$games/game.pce" "$games/readme.txt" "$games/cd.iso"
cp "$stub" "$work/bin/Ko-Ba!"
export PATH="$work/bin:$PATH" KOBA_STUB_DIR="$work/stub-out"

start_main_window "$games" "${wrapper[@]}" "$program"
xdotool windowfocus --sync "$main"

# Click the file list's first line (the list lies at 10,154 of the client area, lines of 16
# pixels), then the Run button (206,98, 399 x 43).
xdotool mousemove --window "$main" 40 $((menu_height + 162)) click 1
xdotool mousemove --window "$main" 405 $((menu_height + 119)) click 1
wait_until "$patience" runs_ended 1 || fail "the Run button started no emulator"

expected="$(printf '%s\0' "$games" -v 2 -s -1 -e 0 -d 0 game.pce | od -An -c)"
actual="$(od -An -c <"$work/stub-out/record")"
[ "$actual" = "$expected" ] || fail "the emulator got:$actual"
[ "$(od -An -c <"$games/go.Bat")" = "$(printf 'Ko-Ba! -v 2 -s -1 -e 0 -d 0 game.pce\r\n' | od -An -c)" ] ||
  fail "go.Bat holds: $(od -An -c <"$games/go.Bat")"

# Eagle on by a click (EagleCheck1 at 420,42 of the client area), then File, Run Ko-Ba! by keys.
xdotool mousemove --window "$main" 440 $((menu_height + 48)) click 1
choose_menu_item "$main" f r
wait_until "$patience" runs_ended 2 || fail "File, Run Ko-Ba! started no emulator"
expected="$(printf '%s\0' "$games" -v 2 -s -1 -e 1 -d 0 game.pce | od -An -c)"
actual="$(od -An -c <"$work/stub-out/record")"
[ "$actual" = "$expected" ] || fail "the second launch gave the emulator:$actual"

# File, Exit by keys ends the program with exit code 0.
exit_by_file_menu "$main" "$patience"
echo "PASS: two launches from the real window${wrapper:+ under ${wrapper[0]}}"
