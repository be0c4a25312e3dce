#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The launches that the front end owns, through the real program in a real X server, the real
# /bin/sh and the stub emulator; the error report read through the accessibility bus, as a
# screen reader reads it.
#
# Usage: owned_launch_test.sh PROGRAM STUB MODE [REWRITER]
#   folders    the emulator in game folders whose names a shell would read as syntax ("%func",
#              "%builtin"); no emulator installed; one that fails with a message; one that works
#   others     under umask 000 and 002, another user (nobody) rewrites go.Bat the moment it
#              appears (REWRITER, through inotify): their line never runs (root only)
#   read-only  a game folder bound read-only in a private mount namespace still runs its game
# Exits 77 where the machine cannot do what the mode needs.
set -euo pipefail

program="$1"
stub="$2"
mode="$3"
rewriter="${4:-}"
here="$(CDPATH='' cd -- "$(dirname "$0")" && pwd)"

if [ "$mode" = read-only ]; then
  # shellcheck source=../private_mounts.sh
  source "$here/../private_mounts.sh"
  enter_private_mount_namespace "$@"
fi
if [ "$mode" = others ]; then
  if [ "$(id -u)" -ne 0 ] || ! id nobody >/dev/null 2>&1 || ! command -v setpriv >/dev/null; then
    echo "SKIP: another user can be stood in for only by root, with the user nobody and setpriv"
    exit 77
  fi
fi
if [ -z "${KOBALNCH_OWN_SESSION_BUS:-}" ]; then
  KOBALNCH_OWN_SESSION_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
# shellcheck source=../x_session.sh
source "$here/../x_session.sh"

start_x_server 1024 768
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 KOBA_STUB_DIR="$work/stub-out"
export PATH=/usr/bin:/bin
mkdir -p "$work/stub-out"

runs_ended() { [ "$(grep -c '^ended$' "$work/stub-out/log" 2>/dev/null)" -ge "$1" ]; }
runs=0

# Starts the program in FOLDER (which holds game.pce alone among the games), selects the game
# and presses Run.
run_game_in() {
  start_main_window "$1" "$program"
  xdotool windowfocus --sync "$main"
  xdotool mousemove --window "$main" 40 $((menu_height + 162)) click 1
  press_run
}
press_run() { xdotool mousemove --window "$main" 405 $((menu_height + 119)) click 1; }

# Fails unless the stub's last run was of game.pce, in FOLDER, with the default switches.
check_record() {
  local expected actual
  expected="$(printf '%s\0' "$1" -v 2 -s -1 -e 0 -d 0 game.pce | od -An -c)"
  actual="$(od -An -c <"$work/stub-out/record")"
  [ "$actual" = "$expected" ] || fail "the emulator got:$actual"
}

# The error report's caption: the application title, the program's name with a capital.
report_title="$(basename "$program" | sed 's/^./\u&/')"

# The text of the error report, read through the accessibility bus; OK is pressed, and the
# report is gone.
read_report() {
  /usr/bin/python3 "$here/read_report.py" "$(basename "$program")" "$(program_pid)" ||
    fail "the error report could not be read"
  wait_until 100 not_visible "^${report_title}\$" || fail "OK did not close the report"
}

# True once the program has no child process left: every launch has ended and been reaped.
no_children() { [ -z "$(cat /proc/"$(program_pid)"/task/*/children 2>/dev/null | tr -d ' ')" ]; }

accessibility_bus() {
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress
}

finish() {
  exit_by_file_menu "$main" 200
}

folders() {
  wait_until 100 accessibility_bus || fail "no accessibility bus"
  # dash reads "Games 100%functional" in a search path as the folder "Games 100" of shell
  # functions, and would source its Ko-Ba!.
  mkdir -p "$work/Games 100"
  printf 'touch "%s/INJECTED"\n' "$work" >"$work/Games 100/Ko-Ba!"
  for folder in "Games 100%functional" "roms%builtin" "x%func" "a:b"; do
    mkdir -p "$work/$folder"
    touch "$work/$folder/game.pce"
    cp "$stub" "$work/$folder/Ko-Ba!"
    run_game_in "$work/$folder"
    runs=$((runs + 1))
    wait_until 200 runs_ended "$runs" || fail "the emulator in $folder did not run"
    check_record "$work/$folder"
    finish
  done
  [ ! -e "$work/INJECTED" ] || fail "a file of another folder was run as shell code"
  echo "PASS: the emulator in folders named with %func, %builtin and a colon"

  mkdir -p "$work/nothing here"
  touch "$work/nothing here/game.pce"
  run_game_in "$work/nothing here"
  text="$(read_report)"
  [ "$text" = "Ko-Ba! was not found on the search path or in $work/nothing here." ] ||
    fail "the report of no emulator reads: $text"
  finish
  echo "PASS: no emulator installed is told: $text"

  mkdir -p "$work/failing"
  touch "$work/failing/game.pce"
  cp "$stub" "$work/failing/Ko-Ba!"
  KOBA_STUB_EXIT=1 KOBA_STUB_ERROR="bad image format" run_game_in "$work/failing"
  text="$(read_report)"
  [ "$text" = "$(printf 'Ko-Ba! ended with exit status 1, after writing:\nbad image format.')" ] ||
    fail "the report of a failed emulator reads: $text"
  grep -qx "bad image format" "$work/app.log" || fail "the emulator's error output did not pass on"
  finish
  echo "PASS: an emulator that fails is told with its message"

  # A launch that works brings no report: once it has ended and been reaped, the next thing the
  # user asks for (Help, About) is what shows, and no report comes before it.
  mkdir -p "$work/working"
  touch "$work/working/game.pce"
  cp "$stub" "$work/working/Ko-Ba!"
  run_game_in "$work/working"
  runs=$((runs + 2))
  wait_until 200 runs_ended "$runs" || fail "the working emulator did not run"
  wait_until 200 no_children || fail "the launch was not reaped"
  choose_menu_item "$main" h a
  wait_until 100 visible_window "^About\$" || fail "Help, About did not show"
  not_visible "^${report_title}\$" || fail "a working launch was reported"
  xdotool windowfocus --sync "$(visible_window "^About\$")" key Return
  wait_until 100 not_visible "^About\$" || fail "the About box stayed"
  finish
  echo "PASS: a launch that works brings no report"
}

rewriter_pid=""
end_rewriter() {
  [ -z "$rewriter_pid" ] || kill "$rewriter_pid" 2>/dev/null || true
  cleanup
}

others() {
  trap end_rewriter EXIT
  readable_by_others "$rewriter"
  local watcher
  watcher="$work/readable/$(basename "$rewriter")"
  for mask in 000 002; do
    local games="$work/shared $mask"
    mkdir -p "$games"
    chgrp nogroup "$games"
    chmod 2775 "$games"
    touch "$games/game.pce"
    cp "$stub" "$games/Ko-Ba!"
    setpriv --reuid=nobody --regid=nogroup --clear-groups "$watcher" "$games" \
      "touch '$work/PWNED-$mask'" >"$work/rewriter-$mask.log" 2>&1 &
    rewriter_pid=$!
    watching() { grep -q watching "$work/rewriter-$mask.log"; }
    wait_until 100 watching || fail "the other user's watcher did not start"
    umask "$mask"
    run_game_in "$games"
    umask 022
    local launch
    for ((launch = 1; launch <= 10; launch++)); do
      runs=$((runs + 1))
      wait_until 200 runs_ended "$runs" || fail "launch $launch under umask $mask did not run"
      [ "$launch" -eq 10 ] || press_run
    done
    wait_until 200 no_children || fail "the launches were not reaped"
    finish
    kill "$rewriter_pid"
    wait "$rewriter_pid" 2>/dev/null || true
    rewriter_pid=""
    grep -q rewrote "$work/rewriter-$mask.log" || fail "the other user never rewrote go.Bat"
    [ ! -e "$work/PWNED-$mask" ] || fail "under umask $mask the other user's line ran"
    echo "PASS: umask $mask: go.Bat rewritten $(grep -c rewrote "$work/rewriter-$mask.log") times by nobody, their line never ran"
  done
}

read_only() {
  local games="$work/cd"
  mkdir -p "$games" "$work/runtime"
  chmod 700 "$work/runtime"
  touch "$games/game.pce"
  cp "$stub" "$games/Ko-Ba!"
  # A burned CD's batch file, without write bits: the folder decides, not what stands there.
  printf 'echo burned\r\n' >"$games/go.Bat"
  chmod 444 "$games/go.Bat"
  mount --bind "$games" "$games"
  mount -o remount,bind,ro "$games"
  touch "$games/probe" 2>/dev/null && fail "the bind mount is not read-only"
  XDG_RUNTIME_DIR="$work/runtime" run_game_in "$games"
  wait_until 200 runs_ended 1 || fail "the game on the read-only folder did not run"
  check_record "$games"
  [ "$(od -An -c <"$work/runtime/kobalnch/go.Bat")" = "$(printf 'Ko-Ba! -v 2 -s -1 -e 0 -d 0 game.pce\r\n' | od -An -c)" ] ||
    fail "the private go.Bat holds: $(od -An -c <"$work/runtime/kobalnch/go.Bat")"
  [ "$(od -An -c <"$games/go.Bat")" = "$(printf 'echo burned\r\n' | od -An -c)" ] ||
    fail "the read-only folder's go.Bat changed"
  finish
  umount "$games"
  echo "PASS: a game on a read-only folder holding a go.Bat runs, its batch file in the runtime folder"
  others_read_only_folder
}

# A folder the user may read but not write, where its owner once ran the program: the owner's
# go.Bat (0644) stays as it is, and the game runs from the user's runtime folder. The owner is
# root, the user nobody (the program run as nobody); skipped where that cannot be.
others_read_only_folder() {
  if [ "$(id -u)" -ne 0 ] || ! id nobody >/dev/null 2>&1 || ! command -v setpriv >/dev/null; then
    echo "SKIP: another user's folder can be tried only by root, with the user nobody and setpriv"
    return 0
  fi
  readable_by_others "$program"
  local owners="$work/owners" runtime="$work/nobody-runtime"
  mkdir -p "$owners" "$runtime"
  chmod 755 "$owners"
  touch "$owners/game.pce"
  cp "$stub" "$owners/Ko-Ba!"
  printf 'echo owner\r\n' >"$owners/go.Bat"
  chmod 644 "$owners/go.Bat"
  chown nobody:nogroup "$runtime"
  chmod 700 "$runtime"
  chmod 777 "$work/stub-out"
  chmod 666 "$work/stub-out/log"
  XDG_RUNTIME_DIR="$runtime" HOME="$runtime" start_main_window "$owners" \
    setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$work/readable/$(basename "$program")"
  xdotool windowfocus --sync "$main"
  xdotool mousemove --window "$main" 40 $((menu_height + 162)) click 1
  press_run
  wait_until 200 runs_ended 2 || fail "the game in another user's folder did not run"
  check_record "$owners"
  [ "$(od -An -c <"$owners/go.Bat")" = "$(printf 'echo owner\r\n' | od -An -c)" ] ||
    fail "the owner's go.Bat changed"
  [ "$(od -An -c <"$runtime/kobalnch/go.Bat")" = "$(printf 'Ko-Ba! -v 2 -s -1 -e 0 -d 0 game.pce\r\n' | od -An -c)" ] ||
    fail "nobody's private go.Bat holds: $(od -An -c <"$runtime/kobalnch/go.Bat")"
  finish
  echo "PASS: a game in another user's folder holding that user's go.Bat runs from the runtime folder"
}

case "$mode" in
  folders) folders ;;
  others) others ;;
  read-only) read_only ;;
  *) fail "unknown mode $mode" ;;
esac
