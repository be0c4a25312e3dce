#!/usr/bin/env bash
# The whole Windows program, under wine in an X server of its own. kobalnch.exe comes from the
# zip of its folder, unpacked into a folder of this test's own, so that it runs from any folder
# with no DLL but those of the zip. It is started in a folder of games in the consoles of code
# pages 437, 850 and 932 (wine follows LANG); in each, every game of that console's table is
# selected in the file list by a click and the arrow keys and started by a click on Run, and the
# stub emulator (Ko-Ba!.exe in the games' folder) must have received the game's name as exactly
# one argument, byte for byte, every name once; no command hidden in a name may run (no PWNED).
# Then drive c: is chosen in the drive selector, and Run acts in its root. An emulator that
# fails gives the error report: found by its title, its text read through the clipboard (Ctrl+C
# in a message box copies its text; wine hands the clipboard to X, where xclip reads it). The
# About box opens and closes; File, Exit ends the program with exit code 0. Screenshots of the
# main window, the report and the About box are kept in SHOTS (windows-*.png).
#
# Usage: window_journey_test.sh KOBALNCH_WINDOWS_ZIP KO-BA_STUB_EXE SHOTS
# Skipped (exit code 77, saying why) where wine, xclip or the zip cannot be had (the zip needs
# Qt for Windows: scripts/build-windows.sh).
set -euo pipefail
# shellcheck source=fixed_layout.sh
source "$(dirname "$0")/fixed_layout.sh"

zip=$1
stub=$2
shots=$3

wine64=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || command -v wineserver64 || echo /usr/lib/wine/wineserver64)
skip() {
  echo "SKIP: $*" >&2
  exit 77
}
if [ ! -x "$wine64" ] || [ ! -x "$wineserver" ]; then skip "wine is not installed (package wine64)"; fi
command -v xclip >/dev/null || skip "xclip is not installed (package xclip)"
command -v unzip >/dev/null || skip "unzip is not installed (package unzip)"
[ -f "$zip" ] || skip "$zip is missing: the Windows program was not built (scripts/build-windows.sh)"

# shellcheck source=tests/x_session.sh
source "$(dirname "$0")/../x_session.sh"

# Nothing of the caller's locale or wine reaches this wine; no Mono or Gecko installer either.
unset LC_ALL LC_CTYPE LC_MESSAGES LANGUAGE WINEPATH QT_QPA_PLATFORM QT_PLUGIN_PATH
export WINEPREFIX="$work/prefix" WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG="${WINEDEBUG:--all}"
export LOCPATH="$work/locales"
stop_wine() {
  "$wineserver" -k >>"$work/wineserver.log" 2>&1 || true
}
trap 'stop_wine; cleanup' EXIT

# A menu shown under wine is an override-redirect window that names no process: any such window
# of the display that is mapped counts (x_session.sh's own asks for the program's process id),
# but for wine's 1 x 1 helper window off the screen.
popup_visible() {
  local window facts
  for window in $(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'); do
    facts="$(xwininfo -id "$window" 2>/dev/null)" || continue
    grep -q 'Map State: IsViewable' <<<"$facts" || continue
    grep -q 'Override Redirect State: yes' <<<"$facts" || continue
    grep -q -- '-geometry 1x1+' <<<"$facts" || return 0
  done
  return 1
}

title="Orvils Ko-ba! Front End"
report_title="Kobalnch"

# The names of each console's table: those that cmd.exe and the C run time would take apart,
# and the characters that only that console's code page holds.
common_names=(
  "game.pce" "my game  two.pce" "a&b.pce" "a^b.pce" "a%b.pce" "%%.pce" "a!b.pce" "a(b).pce"
  "%PATH%.pce" "!PATH!.pce" "x & mkdir PWNED & y.pce" "x) & mkdir PWNED & (.pce"
  "x ^& mkdir PWNED.pce" "a,b=c;d.pce"
)
names_437=("é.pce" "Spiel für zwei.pce" "¥ & mkdir PWNED.pce")
names_850=("Größe & Ärger.pce" "façade%PATH%.pce" "ÆØÅ ø.pce")
names_932=("日本.pce" "ポタ－ 1.pce" "x＆mkdir PWNED＆y.pce" "％PATH％.pce" "ｶﾀｶﾅ!.pce")

mkdir -p "$shots" "$WINEPREFIX" "$LOCPATH"
for locale in de_DE ja_JP; do
  localedef -i "$locale" -f UTF-8 "$LOCPATH/$locale.UTF-8" >"$work/localedef.log" 2>&1 ||
    skip "cannot compile the locale $locale.UTF-8 (package locales): $(cat "$work/localedef.log")"
done

mkdir "$work/unpacked"
unzip -q "$zip" -d "$work/unpacked"
program="$work/unpacked/kobalnch-windows/kobalnch.exe"
[ -f "$program" ] || fail "the zip holds no kobalnch-windows/kobalnch.exe"

# The prefix is made with the X server running: the desktop process that wineboot leaves to
# the wine server draws every later window, and one started without a display draws none.
start_x_server 1024 768
"$wineserver" -p >>"$work/wineserver.log" 2>&1 </dev/null
status=0
LANG=C.UTF-8 "$wine64" wineboot -i >"$work/wineboot.log" 2>&1 </dev/null || status=$?
[ "$status" -eq 0 ] || fail "wineboot failed (exit code $status): $(cat "$work/wineboot.log")"

# Where the controls lie in the client area below the menu bar (kofront.ui).
click_in_main() {
  xdotool mousemove --window "$main" "$1" $((menu_height + $2)) click 1
}
click_first_game() { click_in_main 20 158; }
# The pointer then leaves the window, so that no hint of a control stands for an open menu.
click_run() {
  click_in_main 405 119
  xdotool mousemove 0 0
}
# Opens a menu by a click on its title in the menu bar (x of the title given; the program's
# windows are not made active again by a focus of X alone once a console has been shown) and
# chooses an item by its underlined letter, once no hint is shown any more.
choose_menu() {
  wait_until 100 no_popup_visible || fail "a pop-up stays shown"
  xdotool mousemove --window "$main" "$1" $((menu_height / 2)) click 1
  wait_until 100 popup_visible || fail "a click on the menu bar at $1 opened no menu"
  xdotool key "$2"
}
# File, Exit ends the program with exit code 0.
exit_by_menu() {
  choose_menu 15 e
  wait_until 300 program_ended || fail "File, Exit did not end the program"
  local status=0
  wait "$app_pid" || status=$?
  app_pid=""
  [ "$status" -eq 0 ] || fail "the program ended with exit code $status"
}

# The argument list that the stub recorded (its wide command line split by the C run time),
# one argument per line of $work/arguments, without the program's own name.
read_record() {
  local fields count
  mapfile -d '' fields <"$1/record"
  count=${fields[1]}
  printf '%s\n' "${fields[@]:3:count-1}" >"$work/arguments"
}

# Starts the program in a fresh folder of games named by the arguments, in the console of LANG
# $1, and runs every game once by a click on Run; checks what the emulator received.
run_every_game() {
  local lang=$1 codepage=$2 games name index downs
  shift 2
  games="$work/games-$codepage"
  mkdir "$games"
  for name in "$@"; do : >"$games/$name"; done
  cp "$stub" "$games/Ko-Ba!.exe"
  # (The X sessions helper asks Qt for its X platform; the Windows Qt has its own only.)
  patience=600 start_main_window "$games" env -u QT_QPA_PLATFORM LANG="$lang" "$wine64" "$program"
  [ "$codepage" != 437 ] || import -window "$main" "$shots/windows-main.png"
  : >"$work/received"
  for ((index = 0; index < $#; index++)); do
    rm -f "$games/record"
    # The first line shown, then the first game (the list may be scrolled), then down to it.
    click_first_game
    xdotool key Home
    for ((downs = 0; downs < index; downs++)); do xdotool key Down; done
    click_run
    wait_until 300 test -f "$games/record" ||
      fail "code page $codepage: Run on game $((index + 1)) started no emulator"
    read_record "$games"
    # The window's default options, then the game's name, whole and alone.
    if [ "$(head -n 8 "$work/arguments" | tr '\n' ' ')" != "-v 2 -s -1 -e 0 -d 0 " ] ||
      [ "$(wc -l <"$work/arguments")" -ne 9 ]; then
      fail "code page $codepage: the emulator received: $(tr '\n' '|' <"$work/arguments")"
    fi
    tail -n 1 "$work/arguments" >>"$work/received"
  done
  printf '%s\n' "$@" | sort >"$work/expected"
  if ! sort "$work/received" | cmp -s - "$work/expected"; then
    diff <(sort "$work/received") "$work/expected" >&2 || true
    fail "code page $codepage: the emulator did not receive every name exactly (< received, > the folder's)"
  fi
  [ ! -e "$games/PWNED" ] || fail "code page $codepage: a command hidden in a name ran"
  echo "PASS: code page $codepage: $# names reached the emulator exactly"
}

window_gone() { ! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
clipboard_holds() { xclip -o -selection clipboard 2>/dev/null | grep -qF "$1"; }
report_window() {
  local window
  for window in $(xdotool search --onlyvisible --name "^${report_title}\$" 2>/dev/null); do
    [ "$window" != "$main" ] && echo "$window" && return 0
  done
  return 1
}

run_every_game C.UTF-8 437 "${common_names[@]}" "${names_437[@]}"

# Another drive: c:, the first of the drive selector, chosen by a click and keys; its root then
# is the folder where Run acts. The folder list's picture changes once the root's reading has
# arrived.
folder_list_picture() {
  import -window "$main" -crop 150x80+14+$((menu_height + 56)) +repage rgb:- | md5sum
}
folder_list_changed() { [ "$(folder_list_picture)" != "$1" ]; }
cp "$stub" "$WINEPREFIX/drive_c/Ko-Ba!.exe"
before="$(folder_list_picture)"
click_in_main 100 38
wait_until 100 popup_visible || fail "a click on the drive selector opened no list"
xdotool key Home Return
wait_until 300 folder_list_changed "$before" || fail "choosing drive c: changed no folder list"
click_run
wait_until 300 test -f "$WINEPREFIX/drive_c/record" ||
  fail "Run after choosing drive c: started no emulator in its root"
echo "PASS: drive c: chosen in the drive selector, Run acts in its root"
exit_by_menu
run_every_game de_DE.UTF-8 850 "${common_names[@]}" "${names_850[@]}"
exit_by_menu
run_every_game ja_JP.UTF-8 932 "${common_names[@]}" "${names_932[@]}"

# An emulator that fails: the error report names its exit status.
games="$work/games-932"
echo 7 >"$games/exit-code"
rm -f "$games/record"
click_first_game
click_run
wait_until 300 report_window || fail "a failing emulator brought no error report"
report="$(report_window)"
import -window "$report" "$shots/windows-report.png"
xdotool mousemove --window "$report" 20 20 click 1
xdotool key ctrl+c
wait_until 100 clipboard_holds "exit status 7" ||
  fail "the error report does not say the exit status: $(xclip -o -selection clipboard 2>&1)"
echo "PASS: the error report reads: $(xclip -o -selection clipboard | tr -s '\r\n-' ' ')"
xdotool key Return
wait_until 100 window_gone "$report" || fail "OK did not close the error report"

# The About box.
choose_menu 60 a
wait_until 100 visible_window "^About\$" || fail "Help, About showed no About box"
about="$(visible_window "^About\$")"
import -window "$about" "$shots/windows-about.png"
# Its OK button (unit2.ui).
xdotool mousemove --window "$about" 229 195 click 1
wait_until 100 not_visible "^About\$" || fail "OK did not close the About box"

exit_by_menu
echo "PASS: the Windows program under wine; screenshots in $shots"
