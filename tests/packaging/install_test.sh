#!/usr/bin/env bash
# `cmake --install` as the README gives it, into a throw-away home: afterwards "Open With" offers
# the program at once (GLib, as file managers use it, finds it as the default application of
# both image types), and the manual page names the paths of that install; the uninstall target
# removes every file of it again and refreshes the caches, so that nothing offers the program
# any more. Staged in DESTDIR, as
# for a package, the install leaves the desktop caches alone and its manual page names the
# package's paths.
#
# Usage: install_test.sh BUILD_DIRECTORY
set -euo pipefail

build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  [ -s "$work/install.log" ] && sed 's/^/install: /' "$work/install.log" >&2
  exit 1
}

# A desktop of the test's own: its data and settings in the throw-away home, the system's MIME
# database (which names the types of *.pce and *.iso) and nothing else.
export HOME="$work/home"
prefix="$HOME/.local"
export XDG_DATA_HOME="$prefix/share" XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_DIRS=/usr/share
export PATH="$prefix/bin:$PATH" LC_ALL=C.UTF-8
mkdir -p "$HOME"
types=(application/x-pc-engine-rom application/x-cd-image)

# The first line of what gio says of a type (read whole: under pipefail a cut pipe fails).
default_application() {
  local answer
  answer="$(gio mime "$1" 2>&1)" || true
  echo "${answer%%$'\n'*}"
}
for type in "${types[@]}"; do
  answer="$(default_application "$type")"
  [[ "$answer" == "No default applications"* ]] ||
    fail "before the install, $type has a default application: $answer"
done

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || fail "the install failed"
for type in "${types[@]}"; do
  answer="$(default_application "$type")"
  [[ "$answer" == "Default application for "*"$type"*": kobalnch.desktop" ]] ||
    fail "after the install, $type opens with: $answer"
done
page="$(zcat "$prefix/share/man/man1/kobalnch.1.gz")"
grep -qxF ".I $prefix/share/applications/kobalnch.desktop" <<<"$page" ||
  fail "the manual page does not name the desktop entry under $prefix"
! grep -n '/usr/local' <<<"$page" || fail "the manual page of the home install names /usr/local"

# The uninstall, as the README gives it: nothing of the install is left, and nothing offers the
# program under "Open With" (GLib reads the refreshed cache).
manifest="$build/install_manifest.txt"
mapfile -t installed <"$manifest"
[ ${#installed[@]} -gt 10 ] || fail "the install manifest lists ${#installed[@]} files"
cmake --build "$build" --target uninstall >"$work/install.log" 2>&1 || fail "the uninstall failed"
for file in "${installed[@]}"; do
  [ ! -e "$file" ] || fail "the uninstall left $file"
done
[ ! -e "$prefix/share/doc/kobalnch" ] || fail "the uninstall left $prefix/share/doc/kobalnch"
! grep -n kobalnch "$prefix/share/applications/mimeinfo.cache" ||
  fail "the applications cache still names kobalnch"
for type in "${types[@]}"; do
  answer="$(default_application "$type")"
  [[ "$answer" == "No default applications"* ]] ||
    fail "after the uninstall, $type opens with: $answer"
done

stage="$work/stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
  fail "the staged install failed"
[ -f "$stage/usr/share/applications/kobalnch.desktop" ] || fail "the staged install has no entry"
[ ! -e "$stage/usr/share/applications/mimeinfo.cache" ] ||
  fail "the staged install made a desktop cache"
zcat "$stage/usr/share/man/man1/kobalnch.1.gz" |
  grep -qxF '.I /usr/share/applications/kobalnch.desktop' ||
  fail "the staged manual page does not name /usr/share/applications/kobalnch.desktop"
echo "PASS: after the install both image types open with kobalnch; the manual page names $prefix;"
echo "the uninstall removed ${#installed[@]} files and the program from the caches"
