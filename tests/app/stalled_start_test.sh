#!/usr/bin/env bash
# The real program started beside volumes that stop answering, in a private mount namespace
# and a real X server of its own: an overlay stacked on a FUSE folder (late_fs.py) whose server
# has stopped, which the drive list must not ask on the GUI thread, and a start path on that
# stopped volume, which the start waits for only a while, saying so on the terminal. Both times
# the window comes, and File, Exit ends the program at once.
#
# Usage: stalled_start_test.sh PROGRAM
set -euo pipefail
program="$1"
here="$(CDPATH='' cd -- "$(dirname "$0")" && pwd)"

# shellcheck source=../private_mounts.sh
source "$here/../private_mounts.sh"
need_fuse
enter_private_mount_namespace "$@"

# shellcheck source=../x_session.sh
source "$here/../x_session.sh"
fuse="$work/fuse"
layers="$work/layers"
stacked="$work/stacked"
server=""
end_volumes() {
  # The flag goes first, so that every request still waiting is answered.
  rm -f "$work/stopped"
  umount -l "$stacked" 2>/dev/null || true
  [ -z "$server" ] || kill -KILL "$server" 2>/dev/null || true
  umount -l "$fuse" 2>/dev/null || true
  umount -l "$layers" 2>/dev/null || true
  cleanup
}
trap end_volumes EXIT

mkdir -p "$fuse" "$layers" "$stacked" "$work/home"
/usr/bin/python3 "$here/../controls/late_fs.py" "$fuse" stop "$work/stopped" uncached >"$work/server.log" 2>&1 &
server=$!
mounted() { grep -q " $1 " /proc/self/mountinfo; }
wait_until 100 mounted "$fuse" || { cat "$work/server.log"; fail "the FUSE volume was not mounted"; }
mount -t tmpfs layers "$layers"
mkdir -p "$layers/lower"
# Read-only, the FUSE folder on top: the overlay asks it for its own root.
if ! mount -t overlay stacked -o "lowerdir=$fuse/games:$layers/lower" "$stacked" \
  2>"$work/overlay.log"; then
  echo "SKIP: this machine stacks no overlay on a FUSE folder: $(cat "$work/overlay.log")"
  exit 77
fi
ls "$stacked" >/dev/null
touch "$work/stopped"  # from here on, the FUSE volume, and the overlay on it, stop answering

title="Orvils Ko-ba! Front End"
start_x_server 1024 768

# Starts the program with the arguments given, in $work/home, and waits for its window.
start_beside_stopped_volumes() {
  # (In a sanitizer build, the leak check at the end would wait for the threads the kernel
  # holds on the stopped volume; the rest of the suite checks for leaks.)
  (CDPATH='' cd -- "$work/home" && ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
    QT_QPA_PLATFORM=xcb exec "$program" "$@") >"$work/app.log" 2>&1 &
  app_pid=$!
  wait_until 300 visible_window "^${title}\$" || fail "no window beside the stopped volumes ($*)"
  main="$(visible_window "^${title}\$")"
  # File, Exit ends the program at once, whatever waits on the stopped volume.
  local exit_asked status=0
  exit_asked=$(date +%s%N)
  choose_menu_item "$main" f e
  wait_until 100 program_ended || fail "File, Exit did not end the program ($*)"
  echo "File, Exit to the program's end beside the stopped volumes: $((($(date +%s%N) - exit_asked) / 1000000)) ms"
  wait "$app_pid" || status=$?
  app_pid=""
  [ "$status" -eq 0 ] || fail "the program ended with exit code $status ($*)"
}

start_beside_stopped_volumes
echo "PASS: the window comes beside an overlay on a stopped FUSE folder"

start_beside_stopped_volumes "$fuse/games"
grep -q "^kobalnch: waiting for $fuse/games to answer\$" "$work/app.log" ||
  fail "no line on the terminal while the start path did not answer"
grep -q "^kobalnch: $fuse/games does not answer; starting in $work/home\$" "$work/app.log" ||
  fail "the terminal was not told where the program started"
echo "PASS: the window comes when the start path does not answer, and the terminal says so"

