#!/usr/bin/env bash
# The options of every Qt program, given to the real program in a real X server of its own: the
# window shows with each, and each takes effect: -style draws the controls in that style,
# -reverse lays the menu bar out from the right, -qwindowgeometry places the window, and
# -display opens the window on the display named when DISPLAY is not set.
#
# Usage: toolkit_options_test.sh PROGRAM SCREENSHOT_DIRECTORY
set -euo pipefail

program="$1"
shots="$2"
mkdir -p "$shots"
# shellcheck source=../x_session.sh
source "$(dirname "$0")/../x_session.sh"

start_x_server 1024 768
games="$work/games"
mkdir -p "$games"
touch "$games/bomberman.pce" "$games/r-type.pce"

# Starts the program (the command given, then the options), waits for its window and file list, and keeps a
# screenshot of the window as $shots/options-NAME.png; File, Exit must end it with exit code 0.
# Sets main and menu_height.
show_with() {
  local name="$1"
  shift
  start_main_window "$games" "$@"
  import -window "$main" "$shots/options-$name.png"
}

# The menu bar's first item ("File") drawn at its left end (a strip of 40 pixels).
file_menu_at_left() { drawn_in "$main" 40 $((menu_height - 6)) 4 3; }
file_menu_at_right() { drawn_in "$main" 40 $((menu_height - 6)) 565 3; }

show_with fusion "$program" -style Fusion
file_menu_at_left || fail "-style Fusion: no File menu at the menu bar's left"
file_menu_at_right && fail "-style Fusion: something drawn at the menu bar's right end"
exit_by_file_menu "$main"

show_with windows "$program" -style Windows
exit_by_file_menu "$main"
# The window's frame, bevels and indicators differ between the two styles.
difference="$(compare -metric AE "$shots/options-fusion.png" "$shots/options-windows.png" \
  null: 2>&1 || true)"
[ "${difference%% *}" -gt 0 ] 2>/dev/null ||
  fail "-style Windows draws the window as -style Fusion does (compare: $difference)"

show_with reverse "$program" -reverse
file_menu_at_right || fail "-reverse: the File menu is not at the menu bar's right end"
file_menu_at_left && fail "-reverse: something drawn at the menu bar's left end"
exit_by_file_menu "$main"

show_with geometry "$program" -qwindowgeometry +10+20
eval "$(xdotool getwindowgeometry --shell "$main")"
((X == 10 && Y == 20)) || fail "-qwindowgeometry +10+20: the window is at $X,$Y"
exit_by_file_menu "$main"

# The program without DISPLAY, the test's own tools with it.
show_with display env -u DISPLAY "$program" -display "$DISPLAY"
exit_by_file_menu "$main"
echo "PASS: -style, -reverse, -qwindowgeometry and -display taken; screenshots in $shots"
