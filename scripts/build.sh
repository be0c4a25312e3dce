#!/usr/bin/env bash
# Configures and builds kobalnch in ./build (warnings are errors). Extra arguments go to CMake.
set -euo pipefail
CDPATH='' cd -- "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOBALNCH_WERROR=ON "$@"
cmake --build build
