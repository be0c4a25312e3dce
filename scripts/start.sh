#!/usr/bin/env bash
# Installs what is missing, builds kobalnch and starts it in the current directory.
set -euo pipefail
here="$(CDPATH='' cd -- "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh"
exec "$here/build/app/kobalnch"
