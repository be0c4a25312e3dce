#!/usr/bin/env bash
# Builds the given benchmark targets (Release, without the tests) in $BUILD, default
# ./build-bench; sourced by the benchmark scripts, which then find them under "$build".
here="$(CDPATH='' cd -- "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD:-$here/build-bench}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKOBALNCH_BUILD_BENCH=ON \
  -DKOBALNCH_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target "$@" >/dev/null
