#!/usr/bin/env bash
# scripts/start.sh without a graphical session says so in one line, names a way to try it
# headless, and ends with a non-zero exit code, before it installs or builds anything.
#
# Usage: start_script_test.sh START_SCRIPT
set -euo pipefail

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM bash "$1" >"$work/out" 2>"$work/err" ||
  status=$?
fail() {
  echo "FAIL: $*" >&2
  sed 's/^/start.sh: /' "$work/out" "$work/err" >&2
  exit 1
}
[ "$status" -ne 0 ] || fail "start.sh ended with exit code 0 without a display"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "start.sh said more or less than one line"
grep -q "needs a graphical session" "$work/err" || fail "start.sh did not say it needs a graphical session"
grep -q "xvfb-run" "$work/err" || fail "start.sh did not say how to try it headless"
[ ! -s "$work/out" ] || fail "start.sh wrote to standard output"
echo "PASS: start.sh without a display: exit code $status, $(cat "$work/err")"
