#!/usr/bin/env bash
# The real program in a real X server of its own, for each character that the Command box takes
# as a line or block break, and for noncharacters, which it keeps in one line but which are no
# text: in a folder holding game.pce and a file
# named "a", that character and "touch PWNED #.pce", the user selects the hostile file and
# presses Run: the error report names the refusal and nothing is written or started. Then the
# user selects game.pce and presses Run: the emulator gets exactly game.pce, go.Bat holds the
# one command line, and the rest of the hostile name never runs.
#
# Usage: break_characters_test.sh PROGRAM STUB_EMULATOR
set -euo pipefail

program="$(realpath "$1")"
stub="$2"
source "$(dirname "$0")/../x_session.sh"
start_x_server 1024 768

mkdir -p "$work/bin"
cp "$stub" "$work/bin/Ko-Ba!"
export PATH="$work/bin:$PATH"
report_title="^$(basename "$program")\$"
command_line='Ko-Ba! -v 2 -s -1 -e 0 -d 0 game.pce'

# The program's children (its batch runners) have all ended and been reaped.
runner_ended() { [ -z "$(tr -d ' ' <<<"$(cat "/proc/$(program_pid)/task/"*/children)")" ]; }
runs_ended() { [ "$(grep -c '^ended$' "$KOBA_STUB_DIR/log" 2>/dev/null)" -ge 1 ]; }

# One row of the table: $1 names the character, $2 is the character.
try_character() {
  local label="$1" character="$2"
  local games="$work/games-$label"
  mkdir -p "$games" "$work/stub-$label"
  export KOBA_STUB_DIR="$work/stub-$label"
  touch "$games/game.pce" "$games/a${character}touch PWNED #.pce"

  echo "== $label" >&2
  start_main_window "$games" "$program"
  xdotool windowfocus --sync "$main"

  # The hostile name sorts first (row 0 of the file list at 10,154, lines of 16 pixels).
  xdotool mousemove --window "$main" 40 $((menu_height + 162)) click 1
  xdotool mousemove --window "$main" 405 $((menu_height + 119)) click 1
  wait_until 100 visible_window "$report_title" || fail "$label: the hostile name was not refused"
  xdotool windowfocus --sync "$(visible_window "$report_title")"
  xdotool key Return
  wait_until 100 not_visible "$report_title" || fail "$label: the error report did not close"
  [ ! -e "$games/go.Bat" ] || fail "$label: go.Bat was written for the hostile name"
  program_ended && fail "$label: the program ended"

  # Now game.pce (row 1), and Run again.
  xdotool windowfocus --sync "$main"
  xdotool mousemove --window "$main" 40 $((menu_height + 178)) click 1
  xdotool mousemove --window "$main" 405 $((menu_height + 119)) click 1
  wait_until 200 runs_ended || fail "$label: the second Run started no emulator"
  # A line after the command, were there one, would run once the emulator has ended, before
  # its runner ends: wait for that end.
  wait_until 200 runner_ended || fail "$label: the batch runner did not end"

  local expected actual
  expected="$(printf '%s\0' "$games" -v 2 -s -1 -e 0 -d 0 game.pce | od -An -c)"
  actual="$(od -An -c <"$KOBA_STUB_DIR/record")"
  [ "$actual" = "$expected" ] || fail "$label: the emulator got:$actual"
  [ "$(od -An -c <"$games/go.Bat")" = "$(printf '%s\r\n' "$command_line" | od -An -c)" ] ||
    fail "$label: go.Bat holds: $(od -An -c <"$games/go.Bat")"
  [ ! -e "$games/PWNED" ] || fail "$label: the rest of the hostile name ran"
  [ "$(grep -c '^started$' "$KOBA_STUB_DIR/log")" -eq 1 ] || fail "$label: the emulator ran twice"

  kill "$app_pid"
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
  echo "ok: $label"
}

try_character paragraph-separator $'\342\200\251'
try_character line-separator $'\342\200\250'
try_character frame-start $'\357\267\220'
try_character frame-end $'\357\267\221'
try_character next-line $'\302\205'
try_character noncharacter $'\357\267\222'
try_character noncharacter-of-plane-1 $'\360\237\277\276'
echo "PASS: every break character and noncharacter was refused, and nothing of it ran"
