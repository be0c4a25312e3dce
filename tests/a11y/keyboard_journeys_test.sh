#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# Keyboard journeys through the real program in a real X server of its own: for each row of
# journeys.tsv, a fresh program in a games folder, the row's keys pressed (and lines double-
# clicked) with xdotool, files dropped by the drag source DROP_CLIENT (when given), and the stub
# emulator's working folder and arguments compared with the row's.
#
# Usage: keyboard_journeys_test.sh PROGRAM STUB_EMULATOR [DROP_CLIENT]
set -euo pipefail

program="$1"
stub="$2"
drop_client="${3:-}"
table="$(dirname "$0")/journeys.tsv"
# shellcheck source=../x_session.sh
source "$(dirname "$0")/../x_session.sh"

start_x_server 1024 768
games="$work/games"
mkdir -p "$games/cd" "$games/more" "$work/bin" "$work/stub-out"
touch "$games/alpha.pce" "$games/beta.pce" "$games/zeta.PCE" "$games/readme.txt" \
  "$games/cd/cdgame.pce" "$games/more/more.pce" "$games/more/syscard3.pce"
games="$(CDPATH='' cd -- "$games" && pwd -P)"
cp "$stub" "$work/bin/Ko-Ba!"
export PATH="$work/bin:$PATH" KOBA_STUB_DIR="$work/stub-out"
# The directory list's lines from the root down to the games folder, less one.
levels="$(tr -cd / <<<"$games" | wc -c)"
title="Orvils Ko-ba! Front End"

shown_or_ended() { program_ended || [ -n "$(visible_window "^${title}\$")" ]; }

# Waits until the stub has ended once, failing at once if the program dies meanwhile.
wait_for_run() {
  for _ in $(seq 200); do
    grep -q '^ended$' "$work/stub-out/log" 2>/dev/null && return 0
    program_ended && fail "the program ended during the journey '$1'"
    sleep 0.1
  done
  fail "the journey '$1' started no emulator"
}

# The file list (at 10,154 of the client area) shows names: more than its background colour.
file_list_filled() {
  [ "$(import -window "$1" -crop "150x14+12+$(($2 + 156))" +repage -format %k info:)" -gt 1 ]
}

# Expands KEY*N and LEVELS into the keys themselves.
expand_keys() {
  local key count out=()
  for key in ${1//LEVELS/$levels}; do
    count=1
    if [[ "$key" == *\** ]]; then count="${key##*\*}" key="${key%\**}"; fi
    for _ in $(seq "$count"); do out+=("$key"); done
  done
  echo "${out[@]}"
}

# The error report's caption: the program's name.
report_title="^$(basename "$program")\$"

# Drops the file or folder $1 (from the games folder) on the file list, by the XDND protocol.
drop_file() {
  "$drop_client" "$main" 60 $((menu_height + 154 + 40)) "$games/$1" ||
    fail "the drop of $1 did not end as the protocol ends"
}

# True once the window's process has the folder $1 as its current directory.
program_in_folder() { [ "$(readlink "/proc/$(program_pid)/cwd")" = "$(readlink -f "$1")" ]; }

# Drops $1 as drop_file does and waits until the program has taken it: its folder (the folder
# itself, or the image's) entered, where the keys after it act.
drop_and_enter() {
  local target="$games/$1"
  drop_file "$1"
  [ -d "$target" ] || target="$(dirname "$target")"
  wait_until 300 program_in_folder "$target" || fail "the drop of $1 entered no folder"
}

# Presses the keys given (words), in order; a word double-click:N double-clicks line N (from 0)
# of the file list, whose lines are 16 pixels high from 10,154 of the client area; drop:PATH
# drops that file or folder of the games folder on the window, drop-refused:PATH too and waits
# for the error report that refuses it.
press_keys() {
  local word keys=()
  for word in $1 -; do
    if [[ "$word" == double-click:* || "$word" == drop:* || "$word" == drop-refused:* ]] ||
      [ "$word" = - ]; then
      [ ${#keys[@]} -eq 0 ] || xdotool key --delay 60 "${keys[@]}"
      keys=()
      case "$word" in
        -) ;;
        drop:*) drop_and_enter "${word#drop:}" ;;
        drop-refused:*)
          drop_file "${word#drop-refused:}"
          wait_until 200 visible_window "$report_title" || fail "the drop of ${word#*:} was not refused"
          xdotool windowfocus --sync "$(visible_window "$report_title")"
          ;;
        *)
          xdotool mousemove --window "$main" 60 $((menu_height + 154 + 16 * ${word#*:} + 8)) \
            click --repeat 2 --delay 80 1
          ;;
      esac
    else
      keys+=("$word")
    fi
  done
}

rows=0
while IFS=$'\t' read -r keys folder arguments; do
  [[ -z "$keys" || "$keys" == \#* ]] && continue
  if [[ " $keys" == *" drop"* ]] && [ -z "$drop_client" ]; then
    echo "skipped (no drag source): $keys"
    continue
  fi
  rows=$((rows + 1))
  rm -f "$work/stub-out/"* "$games/go.Bat" "$games"/*/go.Bat "$work/go.Bat"
  start=()
  if [[ "$keys" == start:* ]]; then
    start=("${keys%% *}")
    start=("${start[0]#start:}")
    keys="${keys#* }"
  fi
  (CDPATH='' cd -- "$games" && QT_QPA_PLATFORM=xcb exec "$program" "${start[@]}") >"$work/app.log" 2>&1 &
  app_pid=$!
  wait_until 200 shown_or_ended || fail "the main window did not appear"
  program_ended && fail "the program ended before its window appeared"
  main="$(visible_window "^${title}\$")"
  eval "$(xdotool getwindowgeometry --shell "$main")"
  menu_height=$((HEIGHT - 421))
  wait_until 200 file_list_filled "$main" "$menu_height" || fail "the file list stayed empty"
  xdotool windowfocus --sync "$main"

  press_keys "$(expand_keys "$keys")"
  wait_for_run "$keys"

  expected_folder="$(CDPATH='' cd -- "$games/$folder" && pwd -P)"
  # shellcheck disable=SC2086 # the arguments are words
  expected="$(printf '%s\0' "$expected_folder" $arguments | od -An -c)"
  actual="$(od -An -c <"$work/stub-out/record")"
  [ "$actual" = "$expected" ] ||
    fail "keys '$keys': the emulator got:$actual
instead of:$expected"
  echo "ok: ${start[*]} $keys -> $folder $arguments"

  kill "$app_pid"
  wait "$app_pid" || true
  app_pid=""
done <"$table"
[ "$rows" -gt 0 ] || fail "no journeys in $table"
echo "PASS: $rows keyboard journeys"
