#!/usr/bin/env bash
# Installs the Debian 12 packages that kobalnch needs, skipping those already there. Uses sudo
# when not run as root.
#
# Usage: install-deps.sh [run | test]
#   run   what building and running the program needs (scripts/start.sh)
#   test  that and everything the test suite and the benchmarks need (the default;
#         scripts/test.sh)
set -euo pipefail
set_name="${1:-test}"

run_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  fonts-dejavu-core
  # A sans-serif with the widths of the forms' faces, so that every caption fits its control.
  fonts-liberation2
)
test_packages=(
  # Tests in a real X server, and screenshots of the windows.
  xvfb xauth xdotool x11-utils imagemagick libxcb1-dev libxcb-damage0-dev libxcb-xtest0-dev
  # The desktop entry, metainfo and manual page checks, the .deb (dependencies found by
  # dpkg-shlibdeps) and lintian on it, and shellcheck on the scripts.
  desktop-file-utils appstream man-db file dpkg-dev lintian shellcheck
  # "Open With" after an install, as GLib (gio) finds it with the shared MIME database.
  libglib2.0-bin shared-mime-info
  # The window read through the accessibility bus, as a screen reader reads it.
  at-spi2-core python3-pyatspi dbus dbus-daemon dbus-bin
  # A file system that never answers, mounted privately, stands in for a lost network mount.
  fuse3 python3-fusepy util-linux
  # Benchmarks, sanitizers and the fuzz target.
  hyperfine valgrind clang libclang-rt-14-dev clang-format git
  # The Windows part: cross-built with mingw-w64, run under wine in three console code pages
  # (the locales' sources, compiled by the test into its build folder).
  g++-mingw-w64-x86-64 wine64 locales
  # The whole program for Windows: its zip, and the error report read through the clipboard.
  zip unzip xclip
)
case "$set_name" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: install-deps.sh [run | test]" >&2
    exit 2
    ;;
esac

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
