# shellcheck shell=bash
# For the tests that run the real program in an X server of their own; sourced, not run.
# Gives a temporary folder $work (removed at exit, with the X server and the program ended),
# start_x_server, waits that fail at once when the program or the server has ended, and the
# usual steps of driving the window. The program's output goes to $work/app.log and its process
# id into app_pid; the server's output goes to $work/xvfb.log. On failure both are printed.
#
# Why the first run could fail with "could not connect to display": an X server resets itself
# whenever its last client disconnects, and a client that connects during the reset is dropped.
# The waits poll the server with short-lived clients (xdotool, xdpyinfo), each of them the last
# to leave while the program is still starting, so the program's own connection raced a reset;
# the later it connects (under valgrind, on a busy machine), the likelier. The server therefore
# runs with -noreset.
#
# Why each server gets a display number of its own, chosen here: a server started with
# -displayfd takes no lock file, and it probes the display numbers from 0 upwards by binding
# their sockets, unlinking /tmp/.X11-unix/X<n> on the way, so servers of other programs started
# that way can take a number another server is just giving up. A server started on an explicit
# number takes the X lock file /tmp/.X<n>-lock, which no second server on that number can take.
# The number is picked under a lock of our own, away from the low numbers that -displayfd
# servers probe, and the server is used only once its lock file names it and it answers.

work="$(mktemp -d)"
# A runtime folder of this test's own: the accessibility bus puts its socket there, and without
# one in ~/.cache/at-spi/bus, the one path of every test that runs at the same time, so that one
# test's bus took another's place. Services the session bus starts later get it too.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
if [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  dbus-update-activation-environment XDG_RUNTIME_DIR
fi
xvfb_pid=""
app_pid=""
x_display=""

cleanup() {
  if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then kill "$app_pid"; fi
  if [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null; then kill "$xvfb_pid"; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Prints the last lines of a log with a prefix, if there is one.
print_log() {
  [ -s "$2" ] || return 0
  echo "--- $1 (last lines of $(wc -l <"$2")) ---" >&2
  tail -n 200 "$2" | sed "s/^/$1: /" >&2
}

fail() {
  echo "FAIL: $*" >&2
  print_log program "$work/app.log"
  print_log "X server ${x_display:-(none)}" "$work/xvfb.log"
  exit 1
}

x_server_alive() { [ -z "$xvfb_pid" ] || kill -0 "$xvfb_pid" 2>/dev/null; }
# The process that runs the window: the program started in $app_pid runs it in a child process
# of its own (so that it ends at once however its threads wait on volumes), else itself.
program_pid() {
  local child
  child="$(pgrep -P "$app_pid" 2>/dev/null | head -n 1 || true)"
  echo "${child:-$app_pid}"
}
program_ended() { ! kill -0 "$app_pid" 2>/dev/null; }

# Fails at once, with the program's exit code, when the program is no longer running.
fail_if_program_ended() {
  if [ -z "$app_pid" ] || ! program_ended; then return 0; fi
  local status=0
  wait "$app_pid" || status=$?
  app_pid=""
  fail "the program ended with exit code $status while waiting for: $*"
}

# Waits up to $1 tenths of a second for the command after it to succeed. Fails at once when the
# X server or the program (while $app_pid is set) has ended, since then nothing can come.
wait_until() {
  local tenths="$1" step
  shift
  for ((step = 0; step < tenths; step++)); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    x_server_alive || fail "the X server ended while waiting for: $*"
    if [ -n "$app_pid" ] && program_ended; then
      # What was waited for may have come just before the end, or be the end itself.
      if "$@" >/dev/null 2>&1; then return 0; fi
      fail_if_program_ended "$@"
    fi
    sleep 0.1
  done
  return 1
}

visible_window() { xdotool search --onlyvisible --name "$1" | head -n 1; }
not_visible() { [ -z "$(xdotool search --onlyvisible --name "$1" 2>/dev/null)" ]; }

# True while the program shows a pop-up (an open menu or a hint): an override-redirect window.
popup_visible() {
  local window
  for window in $(xdotool search --onlyvisible --pid "$(program_pid)" 2>/dev/null); do
    xwininfo -id "$window" 2>/dev/null | grep -q 'Override Redirect State: yes' && return 0
  done
  return 1
}
no_popup_visible() { ! popup_visible; }

# Number of colours in a part of a window: WINDOW WIDTH HEIGHT X Y (relative to the window).
colours_in() {
  import -window "$1" -crop "${2}x${3}+${4}+${5}" +repage -format '%k' info: 2>/dev/null
}
# True once that part of the window holds more than one colour: something is drawn on it.
drawn_in() { [ "$(colours_in "$@")" -gt 1 ]; }

# True once the server's lock file names our server and the server answers a client.
server_is_ours() {
  [ "$(tr -d ' \n' <"/tmp/.X${x_display}-lock" 2>/dev/null)" = "$xvfb_pid" ] &&
    xdpyinfo -display ":$x_display" >/dev/null 2>&1
}

# Starts Xvfb with a screen of $1 x $2 on a display number of its own, and sets DISPLAY. A server
# that ends or does not answer is replaced by a fresh one on another number.
start_x_server() {
  local locks lock number attempt step
  locks="/tmp/kobalnch-x-displays-$(id -u)"
  mkdir -p "$locks"
  for ((attempt = 1; attempt <= 5; attempt++)); do
    xvfb_pid=""
    exec {lock}>"$locks/pick"
    flock "$lock"
    # The first number from 100 without an X lock file or a socket.
    for ((number = 100; number < 1000; number++)); do
      [ -e "/tmp/.X${number}-lock" ] || [ -e "/tmp/.X11-unix/X${number}" ] || break
    done
    x_display="$number"
    echo "== attempt $attempt: Xvfb :$number" >>"$work/xvfb.log"
    Xvfb ":$number" -screen 0 "${1}x${2}x24" -nolisten tcp -noreset {lock}>&- \
      >>"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    # Hold the pick until the server has its X lock file (or has given up), so that the next
    # test does not pick the same number.
    for ((step = 0; step < 300; step++)); do
      [ -e "/tmp/.X${number}-lock" ] && break
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    exec {lock}>&-
    for ((step = 0; step < 300; step++)); do
      if server_is_ours; then
        export DISPLAY=":$number"
        return 0
      fi
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$xvfb_pid" 2>/dev/null; then
      echo "== Xvfb :$number did not answer; starting a fresh one" >>"$work/xvfb.log"
      kill "$xvfb_pid"
    fi
    wait "$xvfb_pid" 2>/dev/null || true
  done
  xvfb_pid=""
  fail "no X server could be started"
}

# Starts the program (the command after FOLDER, in FOLDER, its output in $work/app.log) and waits,
# up to $patience tenths of a second (200 unless set), for its main window. Sets app_pid, main
# (the window) and menu_height (the menu bar above the 421-pixel client area).
open_main_window() {
  local folder="$1" title="Orvils Ko-ba! Front End"
  shift
  (CDPATH='' cd -- "$folder" && QT_QPA_PLATFORM=xcb exec "$@") >"$work/app.log" 2>&1 &
  app_pid=$!
  wait_until "${patience:-200}" visible_window "^${title}\$" || fail "the main window did not appear"
  main="$(visible_window "^${title}\$")"
  eval "$(xdotool getwindowgeometry --shell "$main")"
  menu_height=$((HEIGHT - 421))
}

# The same for a FOLDER that holds a game, and then waits as long for the file list's first line
# (10,154 of the client area) to be drawn.
start_main_window() {
  open_main_window "$@"
  wait_until "${patience:-200}" drawn_in "$main" 150 14 12 $((menu_height + 155)) ||
    fail "the file list was not drawn"
}

# The checkout and the build may lie in a folder that only their owner can enter (a clone in
# `mktemp -d`, or in /root): what a program run as another user reads, the program itself and
# the sanitizers' suppression files, is copied into $work/readable, which everyone may read.
# Copies each FILE there; from the first call on, the sanitizers' options name the copies.
readable_by_others() {
  local folder="$work/readable" variable options file
  if [ ! -d "$folder" ]; then
    chmod go+x "$work"
    mkdir -m 755 "$folder"
    for variable in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS TSAN_OPTIONS; do
      options="${!variable:-}"
      [[ "$options" =~ (^|:)suppressions=([^:]*) ]] || continue
      file="${BASH_REMATCH[2]}"
      cp "$file" "$folder/$variable.supp"
      export "$variable=${options//suppressions=$file/suppressions=$folder/$variable.supp}"
    done
  fi
  cp "$@" "$folder/"
  chmod -R a+rX "$folder"
}

# Opens a menu by its Alt key and chooses an item by its underlined letter, in WINDOW.
choose_menu_item() {
  xdotool windowfocus --sync "$1"
  xdotool key "alt+$2"
  wait_until 100 popup_visible || fail "Alt+$2 opened no menu"
  xdotool key "$3"
}

# File, Exit by keys in WINDOW ends the program, within $2 tenths of a second, with exit code 0.
exit_by_file_menu() {
  choose_menu_item "$1" f e
  wait_until "${2:-100}" program_ended || fail "File, Exit did not end the program"
  local status=0
  wait "$app_pid" || status=$?
  app_pid=""
  [ "$status" -eq 0 ] || fail "the program ended with exit code $status"
}
