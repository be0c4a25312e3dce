#!/usr/bin/env bash
# The real program started with a folder or a game image on its command line, in a real X
# server of its own, from another folder. A folder: the browser starts there, and a game chosen
# in it runs there. A game image: the browser starts in its folder with the CD emulation mode
# whose mask lists it and the game selected, so that File, Run Ko-Ba! at once runs it. The stub
# emulator's record must show the game's folder and the mode's switch.
#
# Usage: start_path_test.sh PROGRAM STUB_EMULATOR
set -euo pipefail

program="$1"
stub="$2"
# shellcheck source=../x_session.sh
source "$(dirname "$0")/../x_session.sh"

runs_ended() { [ "$(grep -c '^ended$' "$work/stub-out/log" 2>/dev/null)" -ge "$1" ]; }

start_x_server 1024 768

games="$work/my games"
mkdir -p "$games" "$work/bin" "$work/stub-out" "$work/elsewhere"
touch "$games/alpha.pce" "$games/beta.pce" "$games/disc one.iso" "$games/disc two.iso" \
  "$games/syscard3.pce" "$games/notes.txt"
cp "$stub" "$work/bin/Ko-Ba!"
export PATH="$work/bin:$PATH" KOBA_STUB_DIR="$work/stub-out"
runs=0

# Starts the program from another folder with ARGUMENT, Runs by the File menu, checks that the
# emulator got the arguments after CLICK (run in the games folder), and exits. With CLICK
# "click", the file list's first line is clicked before the Run; with "-", nothing is.
run_with() {
  local argument="$1" click_first="$2"
  shift 2
  echo "== $argument" >&2
  start_main_window "$work/elsewhere" "$program" "$argument"
  if [ "$click_first" = click ]; then
    xdotool windowfocus --sync "$main"
    xdotool mousemove --window "$main" 40 $((menu_height + 162)) click 1
  fi
  choose_menu_item "$main" f r
  runs=$((runs + 1))
  wait_until 200 runs_ended "$runs" || fail "$argument: File, Run Ko-Ba! started no emulator"
  local actual want
  actual="$(od -An -c <"$work/stub-out/record")"
  want="$(printf '%s\0' "$games" "$@" | od -An -c)"
  [ "$actual" = "$want" ] || fail "$argument: the emulator got:$actual"
  exit_by_file_menu "$main"
  echo "ok: $argument"
}

# The folder, then a game chosen in it (alpha.pce is the first line).
run_with "$games" click -v 2 -s -1 -e 0 -d 0 alpha.pce
# A cartridge image that is not the first line: selected by the command line alone.
run_with "$games/beta.pce" - -v 2 -s -1 -e 0 -d 0 beta.pce
# A CD image: ISO emulation. Its name holds a space, so the Command box quotes it.
run_with "$games/disc two.iso" - -c2 -v 2 -s -1 -e 0 -d 0 "disc two.iso"
# A system card: CD emulation.
run_with "$games/syscard3.pce" - -c1 -v 2 -s -1 -e 0 -d 0 syscard3.pce
echo "PASS: a folder and game images on the command line"
