#!/usr/bin/env bash
# Runs the Qt Test program of volumes that come and go under the browser in a private mount
# namespace, where it mounts memory volumes of its own that nothing else on the machine sees.
#
# Usage: volume_changes_test.sh TEST_PROGRAM
set -euo pipefail
here="$(CDPATH='' cd -- "$(dirname "$0")" && pwd)"

# shellcheck source=../private_mounts.sh
source "$here/../private_mounts.sh"
enter_private_mount_namespace "$@"
exec "$1"
