#!/usr/bin/env bash
# The real program started in a folder that has been removed, in a real X server of its own: it
# cannot show that folder, so it says why in the error report, and ends with exit code 1 once
# the report is answered; it does not crash.
#
# Usage: removed_folder_test.sh PROGRAM
set -euo pipefail

program="$1"
work="$(mktemp -d)"
xvfb_pid=""
app_pid=""
cleanup() {
  if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then kill "$app_pid"; fi
  if [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null; then kill "$xvfb_pid"; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  [ -s "$work/app.log" ] && sed 's/^/program: /' "$work/app.log" >&2
  exit 1
}
wait_until() {
  local tenths="$1"
  shift
  for _ in $(seq "$tenths"); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  return 1
}
visible_window() { xdotool search --onlyvisible --name "$1" | head -n 1; }
program_ended() { ! kill -0 "$app_pid" 2>/dev/null; }

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_until 100 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n 1 "$work/display")"

mkdir "$work/gone"
(cd "$work/gone" && rmdir "$work/gone" && QT_QPA_PLATFORM=xcb exec "$program") \
  >"$work/app.log" 2>&1 &
app_pid=$!

name="$(basename "$program")"
wait_until 200 visible_window "^${name}\$" || fail "no error report appeared"
report="$(visible_window "^${name}\$")"
xdotool windowfocus --sync "$report"
xdotool key Return
wait_until 100 program_ended || fail "the program did not end after the report"
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 1 ] || fail "the program ended with exit code $status, not 1"
echo "PASS: started in a removed folder, the program reported it and ended"
