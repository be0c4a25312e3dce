#!/usr/bin/env bash
# Installs what building and running kobalnch needs where it is missing, builds the program
# alone (no tests) and starts it in the current directory. Arguments go to the program (a folder
# or a game image to start with, --help, --version).
set -euo pipefail
here="$(CDPATH='' cd -- "$(dirname -- "$0")/.." && pwd)"
# The window needs a graphical session; without one the toolkit could only abort.
case "${1:-}" in -h | --help | -v | --version) no_window=1 ;; *) no_window="" ;; esac
if [ -z "$no_window" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "kobalnch needs a graphical session (no DISPLAY or WAYLAND_DISPLAY is set); to try it headless: xvfb-run bash scripts/start.sh" >&2
  exit 1
fi
bash "$here/scripts/install-deps.sh" run
# The program alone, in ./build: a folder that scripts/build.sh or scripts/test.sh configured
# keeps its tests (built when those scripts run); a new one is configured without them.
if [ ! -f "$here/build/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKOBALNCH_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$here/build" --target kobalnch
exec "$here/build/app/kobalnch" "$@"
