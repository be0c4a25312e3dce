#!/usr/bin/env bash
# Builds the whole program for Windows on Debian: Qt for Windows made once from Debian's own
# qtbase source, then kobalnch against it, then a folder that runs as it stands on Windows
# (kobalnch.exe with every DLL and plugin it loads) and a zip of that folder.
#
#   bash scripts/build-windows.sh [--qt-only] [BUILD_FOLDER]     (default: build-windows-qt)
#
# Qt goes to a cache folder outside the checkout, named by Qt's version and the compiler's, so
# that later runs (from any clone) take seconds: $KOBALNCH_QT_WINDOWS if set, else
# ${XDG_CACHE_HOME:-~/.cache}/kobalnch/qt-VERSION-mingw-posix-GCCVERSION. The source is fetched
# by apt with a configuration of its own in a temporary folder (a deb-src line made from the
# machine's own sources); the system's sources and lists stay as they are. Extra CMake arguments
# for the program: $KOBALNCH_WINDOWS_CMAKE_ARGS. Ends with exit code 77 when Qt is not cached and
# its source cannot be fetched (no archive reachable): the Windows program cannot be built here.
set -euo pipefail
CDPATH='' cd -- "$(dirname -- "$0")/.."
checkout="$PWD"

qt_only=0
if [ "${1:-}" = "--qt-only" ]; then
  qt_only=1
  shift
fi
build="${1:-build-windows-qt}"

compiler=x86_64-w64-mingw32-g++-posix
command -v "$compiler" >/dev/null || {
  echo "build-windows.sh: $compiler not found (package g++-mingw-w64-x86-64)" >&2
  exit 1
}
# (The compiler names no version of its own beyond "12-posix": its Debian package does.)
gcc_version="$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)"
gcc_version="${gcc_version%%-*}"
# The Windows Qt must be the version of the installed Qt, whose moc, rcc and uic it builds with.
qt_package_version="$(dpkg-query -W -f='${Version}' qt6-base-dev)"
qt_version="${qt_package_version%%+*}"
qt_version="${qt_version%%-*}"
qt="${KOBALNCH_QT_WINDOWS:-${XDG_CACHE_HOME:-$HOME/.cache}/kobalnch/qt-$qt_version-mingw-posix-$gcc_version}"
stamp="$qt/kobalnch-qt-build.txt"
stamp_text="qt6-base $qt_package_version, g++-mingw-w64-x86-64-posix $(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)"

# Writes the machine's own deb sources as deb-src sources into folder $1: sources.list for the
# one-line form, parts/ for the deb822 form.
write_source_lines() {
  local list=/etc/apt/sources.list parts=/etc/apt/sources.list.d file
  : >"$1/sources.list"
  for file in "$list" "$parts"/*.list; do
    if [ -f "$file" ]; then
      sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file" >>"$1/sources.list"
    fi
  done
  for file in "$parts"/*.sources; do
    if [ -f "$file" ]; then
      sed 's/^Types:.*/Types: deb-src/' "$file" >"$1/parts/$(basename "$file")"
    fi
  done
}

# Fetches and unpacks Debian's qt6-base source of the installed version into folder $1.
fetch_qt_source() {
  local work="$1"
  mkdir -p "$work/apt/parts" "$work/apt/lists/partial" "$work/apt/cache/archives/partial"
  write_source_lines "$work/apt"
  local apt=(apt-get -q -o "Dir::Etc::sourcelist=$work/apt/sources.list"
    -o "Dir::Etc::sourceparts=$work/apt/parts" -o "Dir::State::Lists=$work/apt/lists"
    -o "Dir::Cache=$work/apt/cache" -o "APT::Sandbox::User=root")
  echo "== Qt for Windows: fetching Debian's qt6-base $qt_package_version source =="
  if ! "${apt[@]}" update || ! (cd "$work" && "${apt[@]}" source "qt6-base=$qt_package_version")
  then
    echo "build-windows.sh: the qt6-base $qt_package_version source cannot be fetched from" \
      "this machine's archives, so Qt for Windows cannot be built here" >&2
    rm -rf "$work"
    exit 77
  fi
}

# Builds qtbase for Windows (Core, Gui, Widgets, the windows platform plugin and the styles)
# and installs it into $qt, the stamp written last so that a broken build is never taken.
build_qt() {
  local work
  work="$(mktemp -d "${TMPDIR:-/tmp}/kobalnch-qt.XXXXXX")"
  echo "== Qt for Windows: working in $work (kept should the build fail) =="
  fetch_qt_source "$work"
  local source
  source="$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)"
  [ -n "$source" ] || {
    echo "build-windows.sh: the qt6-base source was not unpacked" >&2
    exit 1
  }
  rm -rf "$qt"
  mkdir -p "$qt"
  # Qt keeps the toolchain's path in its own CMake files: a copy in the cache outlives the clone.
  cp "$checkout/cmake/mingw-w64-x86_64.cmake" "$checkout/cmake/mingw-w64-x86_64-posix.cmake" "$qt/"
  echo "== Qt for Windows: building qtbase into $qt =="
  local started=$SECONDS
  cmake -S "$source" -B "$work/build" -G Ninja --no-warn-unused-cli \
    -DCMAKE_TOOLCHAIN_FILE="$qt/mingw-w64-x86_64-posix.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$qt" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_sql=OFF -DINPUT_opengl=no -DFEATURE_dbus=OFF \
    -DFEATURE_network=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF \
    -DFEATURE_xml=OFF
  cmake --build "$work/build"
  cmake --install "$work/build"
  echo "$stamp_text" >"$stamp"
  echo "== Qt for Windows: built in $((SECONDS - started)) s =="
  rm -rf "$work"
}

if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$stamp_text" ]; then
  echo "== Qt for Windows: $qt ($stamp_text) =="
else
  build_qt
fi
[ "$qt_only" -eq 1 ] && exit 0

# The tool that stores the program's pictures runs while the program builds: a build of it for
# this machine.
host="$(realpath -m -- "$build/host-tools")"
echo "== kobalnch for Windows: the build tool for this machine, in $host =="
cmake -S . -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKOBALNCH_BUILD_TESTS=OFF >/dev/null
cmake --build "$host" --target kobalnch_store_picture

echo "== kobalnch for Windows: the whole program, in $build =="
# shellcheck disable=SC2086 # KOBALNCH_WINDOWS_CMAKE_ARGS holds several arguments
cmake -S . -B "$build" -G Ninja --no-warn-unused-cli \
  -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOBALNCH_WERROR=ON \
  -DKOBALNCH_HOST_STORE_PICTURE="$host/resources/kobalnch_store_picture" \
  ${KOBALNCH_WINDOWS_CMAKE_ARGS:-}
cmake --build "$build"
echo "== kobalnch for Windows: $build/kobalnch-windows/ and $build/kobalnch-windows.zip =="
