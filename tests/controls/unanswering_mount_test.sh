#!/usr/bin/env bash
# The browser beside a volume that never answers: a FUSE file system of the test's own
# (unanswering_fs.py) is mounted in a private mount namespace, so that nothing else on the
# machine sees it, and the Qt Test program runs in that namespace beside it.
#
# Usage: unanswering_mount_test.sh TEST_PROGRAM
set -euo pipefail
program="$1"
here="$(cd "$(dirname "$0")" && pwd)"

if [ ! -e /dev/fuse ]; then
  echo "SKIP: /dev/fuse is missing on this machine: no FUSE volume can be mounted"
  exit 77
fi

if [ "${KOBALNCH_IN_NAMESPACE:-}" != 1 ]; then
  # Root keeps its own user; anyone else becomes root of a user namespace of its own.
  namespace=(unshare --mount --propagation private)
  [ "$(id -u)" -eq 0 ] || namespace=(unshare --map-root-user --mount --propagation private)
  KOBALNCH_IN_NAMESPACE=1 exec "${namespace[@]}" bash "$0" "$@"
fi

work="$(mktemp -d)"
mount="$work/stuck"
mkdir -p "$mount" "$work/home"
server=""
cleanup() {
  # Ending the server lets go of every request still waiting on the volume.
  [ -z "$server" ] || kill -KILL "$server" 2>/dev/null || true
  umount -l "$mount" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

/usr/bin/python3 "$here/unanswering_fs.py" "$mount" >"$work/server.log" 2>&1 &
server=$!
for _ in $(seq 200); do
  grep -q " $mount " /proc/self/mountinfo && break
  kill -0 "$server" 2>/dev/null || { cat "$work/server.log"; echo "FAIL: the server ended"; exit 1; }
  sleep 0.05
done
grep -q " $mount " /proc/self/mountinfo || { cat "$work/server.log"; echo "FAIL: not mounted"; exit 1; }

cd "$work/home"
KOBALNCH_STUCK_MOUNT="$mount" KOBALNCH_STUCK_SERVER="$server" "$program"
