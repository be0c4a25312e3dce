#!/usr/bin/env bash
# The real program in a real X server of its own, beside a folder whose real name is longer
# than the system takes (18 folders of 250 bytes), reached by short links: "zlink" leads to the
# ninth folder, whose "rest" leads to the last. Opening "rest" is refused ("Invalid filename."),
# and the process stays where the lists are: the game then chosen in the ninth folder runs
# there, with its own name.
#
# Usage: long_link_folder_test.sh PROGRAM STUB_EMULATOR
set -euo pipefail
program="$1"
stub="$2"
# shellcheck source=../x_session.sh
source "$(dirname "$0")/../x_session.sh"

games="$work/games"
mkdir -p "$games" "$work/bin" "$work/stub-out"
cp "$stub" "$work/bin/Ko-Ba!"
export PATH="$work/bin:$PATH" KOBA_STUB_DIR="$work/stub-out"
report_title="^$(basename "$program")\$"
runs_ended() { [ "$(grep -c '^ended$' "$KOBA_STUB_DIR/log" 2>/dev/null)" -ge 1 ]; }

# The folder of LEVEL: 250 times the level's letter.
letters=abcdefghijklmnopqr
name() { printf '%0250d' 0 | tr 0 "${letters:$1:1}"; }
# The path of nine levels from LEVEL on.
chain() {
  local level path=""
  for level in $(seq "$1" $(($1 + 8))); do path="$path${path:+/}$(name "$level")"; done
  echo "$path"
}
(
  CDPATH='' cd -- "$games"
  for level in $(seq 0 17); do
    mkdir "$(name "$level")"
    CDPATH='' cd -- "$(name "$level")"
    [ "$level" -ne 8 ] || { touch near.pce; ln -s "$(chain 9)" rest; }
  done
  touch far.pce
)
ln -s "$(chain 0)" "$games/zlink"
ninth="$games/$(chain 0)"

start_x_server 1024 768
open_main_window "$games" "$program"

# The last line of the directory list is "zlink": open it; its folder lists near.pce.
xdotool windowfocus --sync "$main"
xdotool mousemove --window "$main" 40 $((menu_height + 60)) click 1
xdotool key End Return
wait_until 200 drawn_in "$main" 150 14 12 $((menu_height + 155)) || fail "zlink's folder was not listed"
# Its last line is "rest", past the system's name length.
xdotool key End Return
wait_until 100 visible_window "$report_title" || fail "opening rest was not refused"
xdotool windowfocus --sync "$(visible_window "$report_title")"
xdotool key Return
wait_until 100 not_visible "$report_title" || fail "the error report did not close"

xdotool windowfocus --sync "$main"
xdotool mousemove --window "$main" 40 $((menu_height + 162)) click 1
choose_menu_item "$main" f r
wait_until 200 runs_ended || fail "File, Run Ko-Ba! started no emulator"
actual="$(od -An -c <"$KOBA_STUB_DIR/record")"
want="$(printf '%s\0' "$ninth" -v 2 -s -1 -e 0 -d 0 near.pce | od -An -c)"
[ "$actual" = "$want" ] || fail "the emulator got:$actual"
[ -e "$ninth/go.Bat" ] || fail "go.Bat was not written beside near.pce"
exit_by_file_menu "$main"
echo "PASS: a refused folder past the name length leaves the process where the lists are"
