#!/usr/bin/env bash
# Installs what is missing, builds kobalnch and starts it in the current directory. Arguments go
# to the program (a folder or a game image to start with, --help, --version).
set -euo pipefail
here="$(CDPATH='' cd -- "$(dirname -- "$0")/.." && pwd)"
# The window needs a graphical session; without one the toolkit could only abort.
case "${1:-}" in -h | --help | -v | --version) no_window=1 ;; *) no_window="" ;; esac
if [ -z "$no_window" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "kobalnch needs a graphical session (no DISPLAY or WAYLAND_DISPLAY is set); to try it headless: xvfb-run bash scripts/start.sh" >&2
  exit 1
fi
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh"
exec "$here/build/app/kobalnch" "$@"
