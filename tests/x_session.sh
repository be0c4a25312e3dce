# For the tests that run the real program in an X server of their own; sourced, not run.
# Gives a temporary folder $work (removed at exit, with the X server and the program ended),
# start_x_server, and small waits. The program's output goes to $work/app.log and its process
# id into app_pid.

work="$(mktemp -d)"
xvfb_pid=""
app_pid=""

cleanup() {
  if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then kill "$app_pid"; fi
  if [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null; then kill "$xvfb_pid"; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -s "$work/app.log" ] && sed 's/^/program: /' "$work/app.log" | tail -n 200 >&2
  exit 1
}

# Waits up to $1 tenths of a second for the command after it to succeed.
wait_until() {
  local tenths="$1"
  shift
  for _ in $(seq "$tenths"); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  return 1
}

visible_window() { xdotool search --onlyvisible --name "$1" | head -n 1; }
not_visible() { [ -z "$(xdotool search --onlyvisible --name "$1" 2>/dev/null)" ]; }
program_ended() { ! kill -0 "$app_pid" 2>/dev/null; }

# Starts Xvfb with a screen of $1 x $2 on a display number it picks itself, and sets DISPLAY.
start_x_server() {
  Xvfb -displayfd 3 -screen 0 "${1}x${2}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  wait_until 100 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -n 1 "$work/display")"
}
