#!/usr/bin/env bash
# Installs what is missing, builds kobalnch and runs the whole test suite: a check that the code
# is formatted and that the shell scripts pass shellcheck, the tests of the normal build (the
# .deb and lintian on it among them), the Windows part cross-built and run under wine, the whole
# program built for Windows and its window driven under wine, the same
# tests built with AddressSanitizer and UndefinedBehaviorSanitizer, and with ThreadSanitizer,
# the test that runs the program as another user again from a clone in a private folder, and
# short runs of the fuzz targets.
set -euo pipefail
CDPATH='' cd -- "$(dirname -- "$0")/.."
bash scripts/install-deps.sh test
jobs="$(nproc)"

echo "== Formatting =="
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

echo "== Shell scripts (shellcheck) =="
git ls-files -z '*.sh' .ci/run | xargs -0 shellcheck

bash scripts/build.sh
ctest --test-dir build --output-on-failure --timeout 600 -j "$jobs"

echo "== Windows part (mingw, wine) =="
cmake -S . -B build-windows -G Ninja --no-warn-unused-cli \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DKOBALNCH_QT_FREE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOBALNCH_WERROR=ON
cmake --build build-windows
ctest --test-dir build-windows --output-on-failure --timeout 900

echo "== The whole program for Windows (Qt for Windows from Debian's source, wine, Xvfb) =="
# Qt for Windows is built once into a cache outside the checkout (about 13 minutes on two
# cores); later runs take it from there.
status=0
bash scripts/build-windows.sh build-windows-qt || status=$?
if [ "$status" -eq 77 ]; then
  echo "== SKIPPED: the whole program for Windows: Qt for Windows cannot be had here (above) =="
elif [ "$status" -ne 0 ]; then
  exit "$status"
else
  ctest --test-dir build-windows-qt --output-on-failure --timeout 900
fi

echo "== Sanitizer build (address, undefined) =="
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKOBALNCH_WERROR=ON \
  -DKOBALNCH_SANITIZE=address,undefined
cmake --build build-sanitize
# The sanitizers' settings, with the leak suppressions of the checkout in folder $1.
sanitizer_settings() {
  settings=(ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    "LSAN_OPTIONS=suppressions=$1/tests/lsan.supp:print_suppressions=0"
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1)
}
sanitizer_settings "$PWD"
env "${settings[@]}" ctest --test-dir build-sanitize --output-on-failure --timeout 900 -j "$jobs"

echo "== From a private clone (the program run as another user) =="
# A checkout in a folder that no other user may enter, as a clone in mktemp -d or in /root is:
# a test that runs the program as another user must give it what it reads from elsewhere. The
# committed test, the sanitizer build's program and the suppressions, all in such a folder.
private="$(mktemp -d)"
trap 'rm -rf "$private"' EXIT
git clone --quiet . "$private/checkout"
cp build-sanitize/app/kobalnch "$private/"
sanitizer_settings "$private/checkout"
env "${settings[@]}" bash "$private/checkout/tests/run/start_folder_test.sh" "$private/kobalnch" shut

echo "== Sanitizer build (thread) =="
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKOBALNCH_WERROR=ON \
  -DKOBALNCH_SANITIZE=thread
# The build runs a tool of its own (the icon maker), so the suppressions hold for it too.
export TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp:halt_on_error=1:die_after_fork=0"
cmake --build build-tsan
ctest --test-dir build-tsan --output-on-failure --timeout 900 -j "$jobs"
unset TSAN_OPTIONS

echo "== Fuzz targets (clang, libFuzzer) =="
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DKOBALNCH_FUZZ=ON -DKOBALNCH_WERROR=ON
cmake --build build-fuzz --target quote_fuzzer typed_line_fuzzer
ctest --test-dir build-fuzz --output-on-failure
