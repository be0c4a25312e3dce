#!/usr/bin/env bash
# The real program started with a game image on a share whose listings take 2.5 s (a FUSE file
# system of the test's own, slow_share_fs.py, mounted in a private mount namespace), in a real X
# server of its own. File, Run at once, before the list has come, runs the start file, and so
# does Enter, the file list having the focus. The user
# who walks to the folder above before the list has come, a folder that holds a game of the same
# name, finds nothing selected there, and a Run runs no game.
#
# Usage: start_file_slow_share_test.sh PROGRAM STUB_EMULATOR
set -euo pipefail
program="$1"
stub="$2"
here="$(CDPATH='' cd -- "$(dirname "$0")" && pwd)"

# shellcheck source=../private_mounts.sh
source "$here/../private_mounts.sh"
need_fuse
enter_private_mount_namespace "$@"

# shellcheck source=../x_session.sh
source "$here/../x_session.sh"
share="$work/share"
server=""
end_share() {
  [ -z "$server" ] || kill -KILL "$server" 2>/dev/null || true
  umount -l "$share" 2>/dev/null || true
  cleanup
}
trap end_share EXIT

mkdir -p "$work/backing/games" "$share" "$work/bin" "$work/stub-out" "$work/elsewhere"
touch "$work/backing/game.pce" "$work/backing/games/game.pce" "$work/backing/games/other.pce"
/usr/bin/python3 "$here/slow_share_fs.py" "$work/backing" "$share" 2.5 >"$work/server.log" 2>&1 &
server=$!
mounted() { grep -q " $share " /proc/self/mountinfo; }
wait_until 100 mounted || { cat "$work/server.log"; fail "the share was not mounted"; }

cp "$stub" "$work/bin/Ko-Ba!"
export PATH="$work/bin:$PATH" KOBA_STUB_DIR="$work/stub-out"
runs_ended() { [ "$(grep -c '^ended$' "$work/stub-out/log" 2>/dev/null)" -ge "$1" ]; }
title="Orvils Ko-ba! Front End"

start_x_server 1024 768

# Starts the program on the start file and waits for its window only, not for its list.
start_on_game() {
  (CDPATH='' cd -- "$work/elsewhere" && QT_QPA_PLATFORM=xcb exec "$program" "$share/games/game.pce") \
    >"$work/app.log" 2>&1 &
  app_pid=$!
  wait_until 200 visible_window "^${title}\$" || fail "the main window did not appear"
  main="$(visible_window "^${title}\$")"
  eval "$(xdotool getwindowgeometry --shell "$main")"
  menu_height=$((HEIGHT - 421))
}

# The emulator's last record: its folder, then its arguments, as the test writes them.
expect_record() {
  local actual want
  actual="$(od -An -c <"$work/stub-out/record")"
  want="$(printf '%s\0' "$@" | od -An -c)"
  [ "$actual" = "$want" ] || fail "the emulator got:$actual"
}

start_on_game
choose_menu_item "$main" f r
wait_until 200 runs_ended 1 || fail "File, Run Ko-Ba! before the list came started no emulator"
expect_record "$share/games" -v 2 -s -1 -e 0 -d 0 game.pce
exit_by_file_menu "$main"
echo "ok: File, Run before the list came runs the start file"

start_on_game
xdotool windowfocus --sync "$main"
xdotool key Return
wait_until 200 runs_ended 2 || fail "Enter before the list came started no emulator"
expect_record "$share/games" -v 2 -s -1 -e 0 -d 0 game.pce
exit_by_file_menu "$main"
echo "ok: Enter before the list came runs the start file"

start_on_game
# The directory list's lines from the root to the start folder are there at once: the line
# above the last one is the share, which holds a game.pce too.
xdotool windowfocus --sync "$main"
xdotool mousemove --window "$main" 40 $((menu_height + 60)) click 1
xdotool key End Up Return
# The share's own list comes (2.5 s), with nothing selected: its one game's line stays white.
wait_until 300 drawn_in "$main" 150 14 12 $((menu_height + 155)) || fail "the share was not listed"
choose_menu_item "$main" f r
wait_until 200 runs_ended 3 || fail "File, Run Ko-Ba! in the share started no emulator"
expect_record "$share" -v 2 -s -1 -e 0 -d 0
exit_by_file_menu "$main"
echo "PASS: the start file is selected in its own folder's first reading only"
