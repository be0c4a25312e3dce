#!/usr/bin/env bash
# Installs what is missing, builds kobalnch and runs the whole test suite: a check that the code
# is formatted, the tests of the normal build, the same tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer, and a short run of the fuzz target.
set -euo pipefail
CDPATH='' cd -- "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs="$(nproc)"

echo "== Formatting =="
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

bash scripts/build.sh
ctest --test-dir build --output-on-failure --timeout 600 -j "$jobs"

echo "== Sanitizer build (address, undefined) =="
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKOBALNCH_WERROR=ON \
  -DKOBALNCH_SANITIZE=address,undefined
cmake --build build-sanitize
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure --timeout 900 -j "$jobs"

echo "== Fuzz target (clang, libFuzzer) =="
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DKOBALNCH_FUZZ=ON -DKOBALNCH_WERROR=ON
cmake --build build-fuzz --target quote_fuzzer
ctest --test-dir build-fuzz --output-on-failure
