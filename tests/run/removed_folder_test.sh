#!/usr/bin/env bash
# The real program started in a folder that has been removed, in a real X server of its own: it
# cannot show that folder, so it says why in the error report, and ends with exit code 1 once
# the report is answered; it does not crash.
#
# Usage: removed_folder_test.sh PROGRAM
set -euo pipefail

program="$1"
# shellcheck source=../x_session.sh
source "$(dirname "$0")/../x_session.sh"
start_x_server 1024 768

mkdir "$work/gone"
(CDPATH='' cd -- "$work/gone" && rmdir "$work/gone" && QT_QPA_PLATFORM=xcb exec "$program") \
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
