#!/usr/bin/env bash
# The browser beside volumes that answer late: two FUSE file systems of the test's own
# (late_fs.py), one that stops answering while a flag file exists and one that answers each
# request after 0.3 s, are mounted in a private mount namespace, so that nothing else on the
# machine sees them; then the Qt Test program drives the browser beside them.
#
# Usage: late_volumes_test.sh TEST_PROGRAM
set -euo pipefail
program="$1"
here="$(CDPATH='' cd -- "$(dirname "$0")" && pwd)"

# shellcheck source=../private_mounts.sh
source "$here/../private_mounts.sh"
need_fuse
enter_private_mount_namespace "$@"

work="$(mktemp -d)"
servers=()
end_volumes() {
  # The flag goes first, so that every request still waiting is answered; then the servers end.
  rm -f "$work/stopped"
  for server in "${servers[@]}"; do kill -KILL "$server" 2>/dev/null || true; done
  umount -l "$work/toggling" 2>/dev/null || true
  umount -l "$work/slow" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap end_volumes EXIT

# Serves late_fs.py at MOUNT with the given mode; waits until it is mounted.
serve() {
  local mount="$1"
  shift
  mkdir -p "$mount"
  /usr/bin/python3 "$here/late_fs.py" "$mount" "$@" >"$mount.log" 2>&1 &
  servers+=("$!")
  for _ in $(seq 200); do
    grep -q " $mount " /proc/self/mountinfo && return 0
    kill -0 "${servers[-1]}" 2>/dev/null || break
    sleep 0.05
  done
  cat "$mount.log"
  echo "FAIL: $mount was not mounted"
  exit 1
}
serve "$work/toggling" stop "$work/stopped" uncached
serve "$work/slow" slow 0.3

mkdir -p "$work/home"
CDPATH='' cd -- "$work/home"
KOBALNCH_TOGGLING_MOUNT="$work/toggling" KOBALNCH_STOP_FLAG="$work/stopped" \
  KOBALNCH_SLOW_MOUNT="$work/slow" "$program"
