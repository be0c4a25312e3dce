#!/usr/bin/env bash
# The real program's command line with no display at all: --help and --version print and end
# with exit code 0 (they must not need a window); a path that does not exist, a file that is no
# game image, an unknown option and a second path each get one clear line on standard error and
# exit code 2.
#
# Usage: command_line_test.sh PROGRAM
set -euo pipefail

program="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# No display: a program that opened a window here would abort.
unset DISPLAY WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

fail() {
  echo "FAIL: $*" >&2
  for stream in out err; do
    [ -s "$work/$stream" ] && sed "s/^/std$stream: /" "$work/$stream" >&2
  done
  exit 1
}

# Runs the program with the arguments given and sets status; output in $work/out and $work/err.
run() {
  status=0
  "$program" "$@" >"$work/out" 2>"$work/err" || status=$?
}

for option in --help -h; do
  run "$option"
  [ "$status" -eq 0 ] || fail "$option ended with exit code $status"
  grep -q '^Usage: kobalnch \[options\] \[path\]$' "$work/out" || fail "$option printed no usage line"
  grep -q -- '--version' "$work/out" || fail "$option does not name --version"
  [ ! -s "$work/err" ] || fail "$option wrote to standard error"
done

for option in --version -v; do
  run "$option"
  [ "$status" -eq 0 ] || fail "$option ended with exit code $status"
  grep -Eqx 'kobalnch [0-9]+\.[0-9]+(\.[0-9]+)?' "$work/out" || fail "$option printed: $(cat "$work/out")"
done

touch "$work/notes.txt"
# Each case: the expected line on standard error, then the arguments.
check_refused() {
  local expected="$1"
  shift
  run "$@"
  [ "$status" -eq 2 ] || fail "'$*' ended with exit code $status, not 2"
  [ "$(cat "$work/err")" = "$expected" ] || fail "'$*' said: $(cat "$work/err")"
  [ ! -s "$work/out" ] || fail "'$*' wrote to standard output"
}
check_refused "kobalnch: no such file or folder: $work/missing.pce" "$work/missing.pce"
check_refused "kobalnch: no such file or folder: $work/no/folder" "$work/no/folder"
check_refused "kobalnch: not a folder or a game image (*.pce, *.iso): $work/notes.txt" \
  "$work/notes.txt"
check_refused "kobalnch: Unknown option 'frobnicate'. Try 'kobalnch --help'." --frobnicate
check_refused "kobalnch: one folder or game image at most. Try 'kobalnch --help'." "$work" "$work"
echo "PASS: --help and --version without a display; bad paths and options refused with code 2"
