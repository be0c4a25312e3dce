#!/usr/bin/env bash
# Configures and builds kobalnch and its tests in ./build (warnings are errors), also where
# scripts/start.sh configured that folder for the program alone. Extra arguments go to CMake.
set -euo pipefail
CDPATH='' cd -- "$(dirname -- "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOBALNCH_WERROR=ON \
  -DKOBALNCH_BUILD_TESTS=ON "$@"
cmake --build build
