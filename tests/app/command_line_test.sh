#!/usr/bin/env bash
# The real program's command line with no display at all: --help and --version print and end
# with exit code 0 (they must not need a window), also among Qt's own options; a path that does
# not exist, a file that is no game image, an unknown option and a second path each get one
# clear line on standard error and exit code 2; and a start that needs the window gets one line
# that says why there is none and how to try it headless, and exit code 1 (not the toolkit's
# abort).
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
  for own in '-h, --help' '-v, --version' 'path'; do
    grep -q -- "^ *$own " "$work/out" || fail "$option does not list $own"
  done
  [ ! -s "$work/err" ] || fail "$option wrote to standard error"
done

for option in --version -v "-style Fusion --version" "-reverse -display :0 -v"; do
  # shellcheck disable=SC2086 # the words of the case
  run $option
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
check_refused "kobalnch: Missing value after '-style'. Try 'kobalnch --help'." "$work" -style
# A Qt option's value is not taken for the path.
check_refused "kobalnch: no such file or folder: $work/missing" -style Fusion "$work/missing"
check_refused "kobalnch: no such file or folder: $work/missing" -style=Fusion "$work/missing"
check_refused "kobalnch: no such file or folder: $work/missing" --display :0 -reverse "$work/missing"

# No display: none set, or one whose server does not answer, with the platform named or not.
for case in "" "-platform xcb" "-style Fusion $work" "-display :$((RANDOM % 100 + 800)) $work"; do
  for platform in xcb ""; do
    # shellcheck disable=SC2086 # the words of the case
    QT_QPA_PLATFORM="$platform" run $case
    [ "$status" -eq 1 ] || fail "'$case' without a display ended with exit code $status, not 1"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "'$case' without a display said more or less than one line"
    grep -q '^kobalnch: no window can be opened (.*display.*)' "$work/err" ||
      fail "'$case' without a display did not say why"
    grep -q 'xvfb-run kobalnch' "$work/err" || fail "'$case' did not say how to try it headless"
    [ ! -s "$work/out" ] || fail "'$case' without a display wrote to standard output"
  done
done
echo "PASS: --help and --version without a display; bad paths and options refused with code 2;" \
  "no display: one line and code 1"
