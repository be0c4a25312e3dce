#!/usr/bin/env bash
# The window runs in a child of the process started: however that process ends, the window ends
# with it. A termination signal is passed on; SIGKILL cannot be, and the child learns of it by
# its parent-death signal. Each time the window's process must be gone.
#
# Usage: ended_start_test.sh PROGRAM
set -euo pipefail
program="$1"
here="$(CDPATH='' cd -- "$(dirname "$0")" && pwd)"
# shellcheck source=../x_session.sh
source "$here/../x_session.sh"
title="Orvils Ko-ba! Front End"
mkdir -p "$work/games"
start_x_server 1024 768

window_process=""
window_process_ended() { ! kill -0 "$window_process" 2>/dev/null; }

for signal in KILL TERM; do
  (CDPATH='' cd -- "$work/games" && QT_QPA_PLATFORM=xcb exec "$program") >"$work/app.log" 2>&1 &
  app_pid=$!
  wait_until 300 visible_window "^${title}\$" || fail "no window (SIG$signal round)"
  window_process="$(program_pid)"
  [ "$window_process" != "$app_pid" ] || fail "the window does not run in a child process"
  started="$app_pid"
  app_pid=""  # its end is what this round brings about
  kill "-$signal" "$started"
  wait "$started" 2>/dev/null || true
  wait_until 100 window_process_ended ||
    fail "the window's process $window_process outlived the process started, ended by SIG$signal"
  wait_until 100 not_visible "^${title}\$" || fail "the window stayed after SIG$signal"
  echo "PASS: SIG$signal to the process started ends the window"
done
