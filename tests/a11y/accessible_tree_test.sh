#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The real program's window as a screen reader reads it: the program in a real X server of its
# own, on an accessibility bus of a D-Bus session of the test's own, read by a real AT-SPI
# client (accessible_tree.py).
#
# Usage: accessible_tree_test.sh PROGRAM
set -euo pipefail

if [ -z "${KOBALNCH_OWN_SESSION_BUS:-}" ]; then
  KOBALNCH_OWN_SESSION_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
program="$1"
here="$(dirname "$0")"
# shellcheck source=../x_session.sh
source "$here/../x_session.sh"

start_x_server 1024 768
games="$work/games"
mkdir -p "$games/saves"
touch "$games/alpha.pce" "$games/beta.pce"

# The accessibility bus: its launcher (/usr/libexec/at-spi-bus-launcher) started by the session
# bus on the first question, as on a desktop; it ends with the session.
a11y_bus_address() {
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress
}
wait_until 100 a11y_bus_address || fail "no accessibility bus: $(a11y_bus_address 2>&1)"

(CDPATH='' cd -- "$games" && QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$program") \
  >"$work/app.log" 2>&1 &
app_pid=$!
title="Orvils Ko-ba! Front End"
shown_or_ended() { program_ended || [ -n "$(visible_window "^${title}\$")" ]; }
wait_until 200 shown_or_ended || fail "the main window did not appear"
program_ended && fail "the program ended before its window appeared"
xdotool windowfocus --sync "$(visible_window "^${title}\$")"

/usr/bin/python3 "$here/accessible_tree.py" "$(basename "$program")" "$(program_pid)" "${@:2}" ||
  fail "the accessible tree is not as a screen reader needs it"
program_ended && fail "the program ended while it was read"
echo "PASS: the window read through the accessibility bus"
