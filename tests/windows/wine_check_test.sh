#!/usr/bin/env bash
# Runs one cross-built Windows check program under wine, without an X server, in a wine prefix
# made fresh for it (in wine-NAME/ beside the program), and ends with the program's exit code.
# Its output goes to a file first (wine's helper processes would hold a pipe open), then here.
#
# Usage: wine_check_test.sh PROGRAM.exe
set -euo pipefail
# shellcheck source=fixed_layout.sh
source "$(dirname "$0")/fixed_layout.sh"

program=$1
work="$(CDPATH='' cd -- "$(dirname "$program")" && pwd)/wine-$(basename "$program" .exe)"
wine64=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || command -v wineserver64 || echo /usr/lib/wine/wineserver64)
for tool in "$wine64" "$wineserver"; do
  if [ ! -x "$tool" ]; then
    echo "wine_check_test.sh: $tool not found (package wine64)" >&2
    exit 1
  fi
done

unset DISPLAY WAYLAND_DISPLAY LC_ALL LC_CTYPE LC_MESSAGES LANGUAGE WINEPATH
export WINEPREFIX="$work/prefix" WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG="${WINEDEBUG:--all}"
if [ -d "$WINEPREFIX" ]; then
  # A run cut short may have left the server of this prefix behind.
  "$wineserver" -k 2>/dev/null || true
fi
rm -rf "$work"
mkdir -p "$WINEPREFIX"
status=0
LANG=C.UTF-8 "$wine64" "$program" >"$work/output.log" 2>&1 </dev/null || status=$?
# Only this prefix's server, and with it every wine process of this run.
"$wineserver" -k 2>/dev/null ||
  echo "wine_check_test.sh: note: the wine server of $WINEPREFIX had already ended" >&2
cat "$work/output.log"
exit "$status"
