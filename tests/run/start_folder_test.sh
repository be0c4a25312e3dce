#!/usr/bin/env bash
# The real program started in a folder it cannot read, in a real X server of its own: the error
# report says why, and once it is answered the main window is there and works (File, Exit ends
# the program with exit code 0); nothing crashes.
#   deep: a folder whose path is longer than the system's limit for a path.
#   shut: a folder whose parent has mode 000, the program run as the unprivileged user nobody
#         (as root every folder can be entered).
#
# Usage: start_folder_test.sh PROGRAM deep|shut
set -euo pipefail

program="$(realpath "$1")"
kind="$2"
source "$(dirname "$0")/../x_session.sh"
trap 'chmod 755 "$work/parent" 2>/dev/null || true; cleanup' EXIT
start_x_server 1024 768

run_as=()
case "$kind" in
  deep)
    # 25 folders of 200 letters: about 5,000 bytes, beyond the 4,096 of PATH_MAX.
    mkdir "$work/deep"
    part="$(printf 'd%.0s' $(seq 200))"
    (CDPATH='' cd -- "$work/deep" && for _ in $(seq 25); do mkdir "$part" && CDPATH='' cd -- "$part"; done)
    ;;
  shut)
    chmod 755 "$work"
    if [ "$(id -u)" -eq 0 ]; then
      id nobody >/dev/null 2>&1 || fail "no user nobody to run the program as"
      run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
      readable_by_others "$program"
      program="$work/readable/$(basename "$program")"
    fi
    mkdir -p "$work/parent/start"
    chmod 777 "$work/parent/start"
    ;;
  *) fail "unknown kind of start folder: $kind" ;;
esac

# The shell enters the start folder step by step, so that its own path stays short.
enter_start() {
  if [ "$kind" = deep ]; then
    CDPATH='' cd -- "$work/deep"
    for _ in $(seq 25); do CDPATH='' cd -- "$part"; done
  else
    CDPATH='' cd -- "$work/parent/start"
    chmod 000 "$work/parent"
  fi
}
(enter_start && HOME="$work" QT_QPA_PLATFORM=xcb exec "${run_as[@]}" "$program") \
  >"$work/app.log" 2>&1 &
app_pid=$!

name="$(basename "$program")"
wait_until 200 visible_window "^${name}\$" || { program_ended && fail "the program died"; fail "no error report appeared"; }
report="$(visible_window "^${name}\$")"
xdotool windowactivate --sync "$report" 2>/dev/null || xdotool windowfocus --sync "$report"
xdotool key Return
wait_until 100 not_visible "^${name}\$" || fail "the error report did not close"

title="Orvils Ko-ba! Front End"
wait_until 100 visible_window "^${title}\$" || fail "no main window after the report"
main="$(visible_window "^${title}\$")"
# The window answers after the report: its menu opens, and File, Exit ends the program cleanly.
exit_by_file_menu "$main"
chmod 755 "$work/parent" 2>/dev/null || true
echo "PASS: started in the $kind folder, the program reported it and went on"
