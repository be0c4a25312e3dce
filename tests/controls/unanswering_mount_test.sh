#!/usr/bin/env bash
# The browser beside a volume that never answers: a FUSE file system of the test's own
# (unanswering_fs.py) is mounted in a private mount namespace, so that nothing else on the
# machine sees it. In that namespace the real program, in an X server of its own, shows its
# window and ends at once by File, Exit; then the Qt Test program drives the browser beside the
# volume.
#
# Usage: unanswering_mount_test.sh TEST_PROGRAM KOBALNCH
set -euo pipefail
program="$1"
kobalnch="$2"
here="$(CDPATH='' cd -- "$(dirname "$0")" && pwd)"

# shellcheck source=../private_mounts.sh
source "$here/../private_mounts.sh"
need_fuse
enter_private_mount_namespace "$@"

source "$here/../x_session.sh"
mount="$work/stuck"
mkdir -p "$mount" "$work/home"
server=""
end_volume() {
  # Ending the server lets go of every request still waiting on the volume.
  [ -z "$server" ] || kill -KILL "$server" 2>/dev/null || true
  umount -l "$mount" 2>/dev/null || true
  cleanup
}
trap end_volume EXIT

/usr/bin/python3 "$here/unanswering_fs.py" "$mount" >"$work/server.log" 2>&1 &
server=$!
for _ in $(seq 200); do
  grep -q " $mount " /proc/self/mountinfo && break
  kill -0 "$server" 2>/dev/null || { cat "$work/server.log"; echo "FAIL: the server ended"; exit 1; }
  sleep 0.05
done
grep -q " $mount " /proc/self/mountinfo || { cat "$work/server.log"; echo "FAIL: not mounted"; exit 1; }

# The real program: its window appears although the volume never answers, and File, Exit ends it.
start_x_server 1024 768
# (In a sanitizer build, the leak check at the end would wait for ever to stop the thread that
# the kernel holds; the rest of the suite checks for leaks.)
(CDPATH='' cd -- "$work/home" && ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" QT_QPA_PLATFORM=xcb \
  exec "$kobalnch") >"$work/app.log" 2>&1 &
app_pid=$!
title="Orvils Ko-ba! Front End"
wait_until 150 visible_window "^${title}\$" || fail "no window beside a volume that does not answer"
main="$(visible_window "^${title}\$")"
# File, Exit ends the program at once (exit code 0), although the thread that asked the volume
# for the drive list waits on it still: the kernel holds that thread until the volume answers,
# but the process the terminal waits for is not the one that holds it.
exit_asked=$(date +%s%N)
choose_menu_item "$main" f e
wait_until 100 program_ended || fail "File, Exit did not end the program while a thread waits on the volume"
echo "File, Exit to the program's end while a thread waits on the volume: $((($(date +%s%N) - exit_asked) / 1000000)) ms"
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "the program ended with exit code $status"
echo "PASS: the real window beside a volume that does not answer"

CDPATH='' cd -- "$work/home"
KOBALNCH_STUCK_MOUNT="$mount" KOBALNCH_STUCK_SERVER="$server" "$program"
