# shellcheck shell=bash
# Sourced by the benchmarks that run the real program: a folder $work of their own and an X
# server (Xvfb) on the benchmarks' cores, both gone at exit; DISPLAY, QT_QPA_PLATFORM and
# XDG_RUNTIME_DIR exported for the programs. Needs "$pinned" from build.sh.
# BENCH_DISPLAY gives the display number to take (":" and a number, or the number alone);
# by default the server takes one that is free.
# shellcheck disable=SC2154  # pinned: from build.sh
work="$(mktemp -d)"
if [ -n "${BENCH_DISPLAY:-}" ]; then
  number="${BENCH_DISPLAY#:}"
  "${pinned[@]}" Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
  # Taken once the display's lock file names this server and it answers: a display that
  # another server holds is refused, never shared.
  for _ in $(seq 100); do
    kill -0 "$xvfb" 2>/dev/null || break
    if [ "$(tr -d ' ' <"/tmp/.X$number-lock" 2>/dev/null)" = "$xvfb" ] &&
      DISPLAY=":$number" xdpyinfo >/dev/null 2>&1; then
      echo "$number" >"$work/display"
      break
    fi
    sleep 0.1
  done
else
  exec 5>"$work/display"
  "${pinned[@]}" Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
fi
if [ ! -s "$work/display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
DISPLAY=":$(head -n 1 "$work/display")"
mkdir -m 700 "$work/runtime"
export DISPLAY QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime"

# Runs a benchmark program on those cores; its errors (and the programs') show if it fails.
measure() {
  local status=0
  "${pinned[@]}" "$@" 2>"$work/errors" || status=$?
  if [ "$status" -ne 0 ] && [ -s "$work/errors" ]; then tail -n 50 "$work/errors" >&2; fi
  return "$status"
}
