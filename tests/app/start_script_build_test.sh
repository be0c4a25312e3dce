#!/usr/bin/env bash
# scripts/start.sh in a fresh checkout (the repository's files, no build folder) installs only
# what running the program needs and builds the program alone: no test is configured or built,
# and the program it starts answers. Says how many build steps it took and how long.
#
# Usage: start_script_build_test.sh SOURCE_DIRECTORY
set -euo pipefail

source_dir="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  [ -s "$work/out" ] && tail -n 40 "$work/out" | sed 's/^/start.sh: /' >&2
  exit 1
}

checkout="$work/checkout"
mkdir "$checkout"
git -C "$source_dir" ls-files -z | tar -C "$source_dir" --null -T - -cf - | tar -C "$checkout" -xf -
[ -f "$checkout/scripts/start.sh" ] || fail "the checkout has no scripts/start.sh"

started="$(date +%s)"
# --version: the program prints and ends, no display needed.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM bash "$checkout/scripts/start.sh" --version \
  >"$work/out" 2>&1 </dev/null || fail "start.sh failed"
seconds=$(($(date +%s) - started))
grep -q '^kobalnch ' "$work/out" || fail "the program it started did not print its version"

build="$checkout/build"
grep -q '^KOBALNCH_BUILD_TESTS:BOOL=OFF$' "$build/CMakeCache.txt" ||
  fail "start.sh configured the tests"
[ ! -e "$build/tests" ] || fail "start.sh made the tests' build folder"
built_tests="$(find "$build" -type f -name 'tst_*' -perm -u+x | head -n 5)"
[ -z "$built_tests" ] || fail "start.sh built tests: $built_tests"
[ -x "$build/app/kobalnch" ] || fail "start.sh built no program"
# Ninja's last step line gives the number of steps ("[N/N] Linking CXX executable app/kobalnch").
steps="$(grep -oE '^\[[0-9]+/[0-9]+\]' "$work/out" | tail -n 1 | tr -d '[]' | cut -d/ -f2)"
[ -n "$steps" ] || fail "start.sh built nothing"
grep -E '^\[[0-9]+/[0-9]+\]' "$work/out" | tail -n 1 | grep -q 'app/kobalnch$' ||
  fail "the build's last step was not the program"
echo "PASS: start.sh built the program alone in $steps steps ($seconds s on $(nproc) cores)"
