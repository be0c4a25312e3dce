#!/usr/bin/env bash
# The real program in a real X server of its own: the main window's title, size, place and
# frame; the file list's focus frame with nothing selected; screenshots of the main window, a
# hint and the About box; the About box's keys; and File, Exit by keys ending the program with
# exit code 0.
#
# Usage: real_window_test.sh PROGRAM SCREENSHOT_DIRECTORY
set -euo pipefail

program="$1"
shots="$2"
mkdir -p "$shots"
# shellcheck source=../x_session.sh
source "$(dirname "$0")/../x_session.sh"

# Geometry of a window as WIDTH HEIGHT X Y.
geometry() {
  # shellcheck disable=SC2034 # the eval sets all six; four are used
  local WINDOW X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$WIDTH $HEIGHT $X $Y"
}

# The functions a window lets the window manager offer (Motif hints, second field).
motif_functions() {
  xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/.*= *[0-9x]*, *\([0-9x]*\),.*/\1/p'
}

screen_width=1024
screen_height=768
start_x_server "$screen_width" "$screen_height"

# A games folder to start in, so that the browser has something to show.
games="$work/games"
mkdir -p "$games/saves" "$games/cd-images"
touch "$games/bomberman.pce" "$games/r-type.pce" "$games/splatterhouse.pce" \
  "$games/syscard3.pce" "$games/ys-book.iso"

(CDPATH='' cd -- "$games" && QT_QPA_PLATFORM=xcb exec "$program") >"$work/app.log" 2>&1 &
app_pid=$!

title="Orvils Ko-ba! Front End"
wait_until 200 visible_window "^${title}\$" || fail "the main window did not appear"
main="$(visible_window "^${title}\$")"
[ "$(xdotool getwindowname "$main")" = "$title" ] || fail "title is '$(xdotool getwindowname "$main")'"

# The client area is 609 x 421 below the menu bar; the window is centred on the screen.
read -r width height x y <<<"$(geometry "$main")"
main_x="$x" main_y="$y" main_height="$height"
menu_height=$((height - 421))
[ "$width" -eq 609 ] || fail "main window is $width wide, not 609"
((menu_height >= 15 && menu_height <= 40)) ||
  fail "main window is $height high: no menu bar of a sensible height above 421"
((x == (screen_width - width) / 2 && y == (screen_height - height) / 2)) ||
  fail "main window at $x,$y is not centred"
# A sizeable frame without minimise and maximise: resize (2) offered, minimise (8) and
# maximise (16) not.
functions="$(motif_functions "$main")"
echo "main window: ${width}x$height at $x,$y, menu bar $menu_height, Motif functions $functions"
[ -n "$functions" ] || fail "no Motif hints on the main window"
(((functions & 2) != 0 && (functions & 24) == 0)) || fail "main window functions are $functions"

# The file list's first line (10,154 of the client area) is drawn once the list is filled.
wait_until 200 drawn_in "$main" 150 14 12 $((menu_height + 155)) || fail "the file list was not drawn"
import -window "$main" "$shots/main-window.png"

# The file list with the focus and nothing selected shows a focus frame; a selection takes its
# place. Seen on the list's lower part, below its lines (10,154 of the client area, 187 x 163).
list_part() {
  import -window "$main" -crop "187x70+10+$((menu_height + 154 + 93))" +repage "$1" 2>/dev/null
}
differs_from_unfocused() {
  list_part "$work/list-now.png" &&
    [ "$(compare -metric AE "$work/list-unfocused.png" "$work/list-now.png" null: 2>&1)" != 0 ]
}
same_as_unfocused() { ! differs_from_unfocused; }
list_part "$work/list-unfocused.png"
xdotool windowfocus --sync "$main"
xdotool key Tab Tab
wait_until 100 differs_from_unfocused || fail "the focused file list shows no focus frame"
import -window "$main" "$shots/main-window-file-list-focus.png"
xdotool key Down
wait_until 100 same_as_unfocused || fail "the focus frame stayed after a game was selected"

# The hint of a video button shows when the pointer rests on it (Video0 lies at 12,348 of the
# client area, 65 x 17). Hints show in the active window.
xdotool windowfocus --sync "$main"
xdotool mousemove --window "$main" 44 $((menu_height + 356))
wait_until 100 popup_visible || fail "no hint showed over Video 0"
import -window root -crop "609x$((main_height + 40))+${main_x}+${main_y}" +repage \
  "$shots/main-window-hint.png"
xdotool mousemove 1000 760
wait_until 100 no_popup_visible || fail "the hint did not go away"

# Help, About by keys.
choose_menu_item "$main" h a
wait_until 100 visible_window "^About\$" || fail "Help, About showed no About box"
about="$(visible_window "^About\$")"
read -r width height x y <<<"$(geometry "$about")"
((width == 488 && height == 213)) || fail "About box is ${width}x$height"
((x == (screen_width - width) / 2 && y == (screen_height - height) / 2)) ||
  fail "About box at $x,$y is not centred"
{
  xprop -id "$about" WM_NORMAL_HINTS | grep -q "program specified minimum size: 488 by 213" &&
    xprop -id "$about" WM_NORMAL_HINTS | grep -q "program specified maximum size: 488 by 213"
} ||
  fail "About box is not of fixed size"
wait_until 100 drawn_in "$about" 453 57 10 10 || fail "the About box's banner was not drawn"
import -window "$about" "$shots/about-box.png"

# Escape does nothing (the box is given half a second to close, which it must not use); Enter
# closes the box with OK.
xdotool key Escape
! wait_until 5 not_visible "^About\$" || fail "Escape closed the About box"
xdotool key Return
wait_until 50 not_visible "^About\$" || fail "Enter did not close the About box"

# Help, About again shows the box again; OK by Enter closes it.
choose_menu_item "$main" h a
wait_until 100 visible_window "^About\$" || fail "the About box did not show a second time"
xdotool key Return
wait_until 50 not_visible "^About\$" || fail "the About box did not close a second time"

# File, Exit by keys ends the program with exit code 0.
exit_by_file_menu "$main"
echo "PASS: screenshots in $shots"
