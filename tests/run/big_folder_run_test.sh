#!/usr/bin/env bash
# The real program in a real X server of its own: the games folder holds a game and a folder of
# 600,000 games, "big". The user selects the game, opens "big" by Return in the directory list
# and clicks Run at once, while "big" is still being read. Whatever the moment, Run acts in the
# folder the window shows: while the file list still shows the games folder's list, go.Bat is
# written in the games folder (naming the game while it is selected); once "big" is entered (its
# list empty until read), go.Bat is written there with no game. The emulator always runs where
# go.Bat was written. Five rounds.
#
# The window is read just after go.Bat has come, so after the Run: if it still shows the games
# folder's list then, it showed it at the Run too (a change only goes from the old folder to the
# new one).
#
# Usage: big_folder_run_test.sh PROGRAM STUB_EMULATOR [PATIENCE]
#   PATIENCE: tenths of a second a step may take (600 unless given).
set -euo pipefail
program="$1"
stub="$2"
patience="${3:-600}"
# shellcheck source=../x_session.sh
source "$(dirname "$0")/../x_session.sh"

games="$work/games"
mkdir -p "$games/big" "$work/bin" "$work/stub-out"
touch "$games/a.pce"
games="$(CDPATH='' cd -- "$games" && pwd -P)"
big="$games/big"
/usr/bin/python3 - "$big" <<'PYTHON'
import os, sys
folder = os.open(sys.argv[1], os.O_RDONLY | os.O_DIRECTORY)
for number in range(600000):
    os.close(os.open("g%06d.pce" % number, os.O_CREAT | os.O_WRONLY, 0o644, dir_fd=folder))
PYTHON
cp "$stub" "$work/bin/Ko-Ba!"
export PATH="$work/bin:$PATH" KOBA_STUB_DIR="$work/stub-out"
runs_ended() { [ "$(grep -c '^ended$' "$KOBA_STUB_DIR/log" 2>/dev/null)" -ge "$1" ]; }
go_bat_written() { [ -e "$games/go.Bat" ] || [ -e "$big/go.Bat" ]; }

start_x_server 1024 768
start_main_window "$games" "$program"
xdotool windowfocus --sync "$main"

# The file list's first line (at 10,154 of the client area), as a hash of its pixels.
first_file_line() {
  import -window "$main" -crop "150x14+12+$((menu_height + 155))" +repage -format '%#' info:
}
file_line_drawn() { drawn_in "$main" 150 14 12 $((menu_height + 155)); }
shows_line() { [ "$(first_file_line)" = "$1" ]; }
# The file list shows big's list: a first line, not the game's.
big_listed() {
  file_line_drawn && [ "$(first_file_line)" != "$game_selected" ] &&
    [ "$(first_file_line)" != "$game_unselected" ]
}

expected_games_run="$(printf '%s\0' "$games" -v 2 -s -1 -e 0 -d 0 a.pce | od -An -c)"
expected_big_run="$(printf '%s\0' "$big" -v 2 -s -1 -e 0 -d 0 | od -An -c)"
# The games folder's list as the window starts: the game not selected.
game_unselected="$(first_file_line)"
shown_at_run=()
for round in $(seq 5); do
  # Select the game (the file list's first line), then the directory list's last line, "big".
  xdotool mousemove --window "$main" 40 $((menu_height + 162)) click 1
  xdotool mousemove --window "$main" 40 $((menu_height + 56)) click 1
  xdotool key End
  # What the file list shows with the game selected and the focus in the directory list.
  wait_until "$patience" file_line_drawn ||
    fail "round $round: the game was not listed"
  game_selected="$(first_file_line)"
  rm -f "$games/go.Bat" "$big/go.Bat" "$KOBA_STUB_DIR/record"

  # Return on "big", and Run by a click on its button (206,98 of the client area) right after.
  xdotool key Return mousemove --window "$main" 405 $((menu_height + 119)) click 1
  until go_bat_written; do
    x_server_alive || fail "round $round: the X server ended while waiting for go.Bat"
    fail_if_program_ended "go.Bat in round $round"
    sleep 0.005
  done
  case "$(first_file_line)" in
    "$game_selected") shown="game" ;;
    "$game_unselected") shown="games" ;;
    *) shown="big" ;;
  esac
  shown_at_run+=("$shown")
  wait_until "$patience" runs_ended "$round" || fail "round $round: Run started no emulator"

  record="$(od -An -c <"$KOBA_STUB_DIR/record")"
  if [ -e "$games/go.Bat" ] && [ ! -e "$big/go.Bat" ]; then
    [ "$record" = "$expected_games_run" ] ||
      fail "round $round: go.Bat in the games folder, but the emulator got:$record"
    [ "$(od -An -c <"$games/go.Bat")" = "$(printf 'Ko-Ba! -v 2 -s -1 -e 0 -d 0 a.pce\r\n' | od -An -c)" ] ||
      fail "round $round: the games folder's go.Bat holds: $(od -An -c <"$games/go.Bat")"
  elif [ -e "$big/go.Bat" ] && [ ! -e "$games/go.Bat" ]; then
    [ "$shown" = "big" ] ||
      fail "round $round: go.Bat was written in big while the file list showed the games folder's"
    [ "$record" = "$expected_big_run" ] ||
      fail "round $round: go.Bat in big, but the emulator got:$record"
    # (The Command box ends with the space before the file name there is none of.)
    [ "$(od -An -c <"$big/go.Bat")" = "$(printf 'Ko-Ba! -v 2 -s -1 -e 0 -d 0 \r\n' | od -An -c)" ] ||
      fail "round $round: big's go.Bat holds: $(od -An -c <"$big/go.Bat")"
  else
    fail "round $round: go.Bat was written in both folders"
  fi

  # Back to the games folder (the line above "big") once big's list has come.
  wait_until "$patience" big_listed || fail "round $round: big was never listed"
  xdotool mousemove --window "$main" 40 $((menu_height + 56)) click 1
  xdotool key End Up Return
  wait_until "$patience" shows_line "$game_unselected" ||
    fail "round $round: the games folder was not listed again"
done
exit_by_file_menu "$main" "$patience"
echo "PASS: five Runs at once after opening a 600,000-file folder ran where the window showed" \
  "(the file list just after each: ${shown_at_run[*]})"
