#!/usr/bin/env bash
# The real program in a real X server of its own, while another program swaps two folders of
# the games folder in one step (RENAME_EXCHANGE), again and again. The user opens "one" by its
# name, picks its game and runs it, ten times over: the folder that go.Bat was written in (and
# the emulator run in) always holds the game the command names, whichever name it has just then.
#
# Usage: swapped_folders_test.sh PROGRAM STUB_EMULATOR
set -euo pipefail
program="$1"
stub="$2"
# shellcheck source=../x_session.sh
source "$(dirname "$0")/../x_session.sh"

games="$work/games"
mkdir -p "$games/one" "$games/two" "$work/bin" "$work/stub-out"
touch "$games/one/one.pce" "$games/two/two.pce"
cp "$stub" "$work/bin/Ko-Ba!"
export PATH="$work/bin:$PATH" KOBA_STUB_DIR="$work/stub-out"
runs_ended() { [ "$(grep -c '^ended$' "$KOBA_STUB_DIR/log" 2>/dev/null)" -ge "$1" ]; }

/usr/bin/python3 - "$games" <<'PYTHON' &
import ctypes, os, sys
libc = ctypes.CDLL(None, use_errno=True)
os.chdir(sys.argv[1])
while True:
    libc.renameat2(-100, b"one", -100, b"two", 2)  # AT_FDCWD, RENAME_EXCHANGE
PYTHON
swapper=$!
end_swapper() {
  kill -KILL "$swapper" 2>/dev/null || true
  cleanup
}
trap end_swapper EXIT

start_x_server 1024 768
open_main_window "$games" "$program"
file_line() { drawn_in "$main" 150 14 12 $((menu_height + 155)); }
no_file_line() { ! file_line; }
# Focus on the directory list, on its last line (the games folder's sub-directories follow it).
xdotool windowfocus --sync "$main"
xdotool mousemove --window "$main" 40 $((menu_height + 60)) click 1

for round in $(seq 10); do
  # The games folder is current, its line highlighted: the next line is "one".
  xdotool key End Up Return
  wait_until 200 file_line || fail "round $round: one's game was not listed"
  xdotool mousemove --window "$main" 40 $((menu_height + 162)) click 1
  # (Both go at once: between two removals by name the folders may swap.)
  kill -STOP "$swapper"
  rm -f "$games/one/go.Bat" "$games/two/go.Bat"
  kill -CONT "$swapper"
  choose_menu_item "$main" f r
  wait_until 200 runs_ended "$round" || fail "round $round: File, Run Ko-Ba! started no emulator"
  kill -STOP "$swapper"
  game="$(tr '\0' '\n' <"$KOBA_STUB_DIR/record" | tail -n 1)"
  for folder in one two; do
    [ -e "$games/$folder/go.Bat" ] || continue
    [ -e "$games/$folder/$game" ] || fail "round $round: go.Bat was written beside another game than $game"
  done
  kill -CONT "$swapper"
  # Back to the games folder: the line above the current one.
  xdotool mousemove --window "$main" 40 $((menu_height + 60)) click 1
  xdotool key End Up Return
  wait_until 200 no_file_line || fail "round $round: the games folder was not listed"
done
exit_by_file_menu "$main"
echo "PASS: folders swapped while they are opened never split the list from the current directory"
