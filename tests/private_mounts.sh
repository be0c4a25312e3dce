# shellcheck shell=bash
# For the tests that mount volumes of their own; sourced, not run. Each check ends the test as
# skipped (code 77) where the machine cannot give what it needs.

# A FUSE volume can be served: /dev/fuse is there and open to this user, and python3-fusepy is
# installed.
need_fuse() {
  if [ ! -e /dev/fuse ]; then
    echo "SKIP: /dev/fuse is missing on this machine: no FUSE volume can be mounted"
    exit 77
  fi
  if [ ! -r /dev/fuse ] || [ ! -w /dev/fuse ]; then
    echo "SKIP: /dev/fuse is shut to this user: no FUSE volume can be mounted"
    exit 77
  fi
  if ! /usr/bin/python3 -c 'import fusepy' 2>/dev/null; then
    echo "SKIP: python3-fusepy is missing: no FUSE volume can be served"
    exit 77
  fi
}

# Runs the calling script again, with ARGUMENTS, in a private mount namespace, so that what it
# mounts is seen by nothing else and goes with it; returns at once when already there. Root
# keeps its own user; anyone else becomes root of a user namespace of its own.
enter_private_mount_namespace() {
  [ "${KOBALNCH_IN_NAMESPACE:-}" != 1 ] || return 0
  local namespace=(unshare --mount --propagation private)
  [ "$(id -u)" -eq 0 ] || namespace=(unshare --map-root-user --mount --propagation private)
  if ! "${namespace[@]}" true 2>/dev/null; then
    echo "SKIP: this machine allows no private mount namespace, so no volume is mounted"
    exit 77
  fi
  KOBALNCH_IN_NAMESPACE=1 exec "${namespace[@]}" bash "$0" "$@"
}
