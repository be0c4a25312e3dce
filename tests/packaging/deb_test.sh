#!/usr/bin/env bash
# Builds the .deb with CPack from the build folder, runs lintian on it (no error may be found),
# and checks what it installs: a stripped, hardened program without RUNPATH, a valid desktop
# entry that opens game images, valid metainfo, the icons in every hicolor size, a manual page
# that renders without warnings, the copyright file and the changelog; and, without a homepage
# set, no made-up identity anywhere in it.
#
# Usage: deb_test.sh BUILD_DIRECTORY
set -euo pipefail

build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$work/cpack.log")"
debs=("$work/out"/*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no .deb: $(cat "$work/cpack.log")"
deb="${debs[0]}"
echo "built $(basename "$deb")"

# The identity the build was configured with (CMake's cache).
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
homepage="$(cached KOBALNCH_HOMEPAGE)"
contact="$(cached KOBALNCH_PACKAGE_CONTACT)"
# lintian ends with a non-zero code on errors only; warnings are printed. A maintainer made of
# the builder's login at this machine (no address given) is no address an archive takes: only
# then are the checks of that address left out.
unchecked=()
if [ "$(cached KOBALNCH_PACKAGE_CONTACT_FROM)" = "this machine" ]; then
  echo "the maintainer \"$contact\" is this machine's user: its address is not checked"
  unchecked=("--suppress-tags=bogus-mail-host,bogus-mail-host-in-debian-changelog,root-in-contact")
fi
status=0
lintian --display-info --fail-on error "${unchecked[@]}" "$deb" >"$work/lintian.log" 2>&1 || status=$?
grep -v 'running with root privileges' "$work/lintian.log" || true
[ "$status" -eq 0 ] || fail "lintian found errors"
! grep -q '^E:' "$work/lintian.log" || fail "lintian found errors"
# Nor anything of any level about the manual page's markup.
! grep -E '^[EWI]: .*(manpage|groff|whatis)' "$work/lintian.log" ||
  fail "lintian found faults in the manual page"

# The control fields.
for field in Depends Section Description Maintainer; do
  [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fail "the package has no $field"
done
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "Depends lacks the Qt libraries"
dpkg-deb -f "$deb" Depends | grep -qF 'fonts-liberation2 | fonts-liberation' ||
  fail "Depends lacks a face of Arial's widths: $(dpkg-deb -f "$deb" Depends)"

root="$work/root"
dpkg-deb -x "$deb" "$root"
program="$root/usr/bin/kobalnch"
[ -x "$program" ] || fail "no usr/bin/kobalnch"
file "$program" | grep -q 'pie executable.*stripped' || fail "the program: $(file -b "$program")"
file "$program" | grep -q 'not stripped' && fail "the program is not stripped"
dynamic="$(readelf -d "$program")"
! grep -qE 'RUNPATH|RPATH' <<<"$dynamic" || fail "the program has a RUNPATH"
grep -q 'BIND_NOW' <<<"$dynamic" || fail "the program is not linked with -z now"
# (Read whole before grep, which stops at the first match: under pipefail a cut pipe fails.)
segments="$(readelf -lW "$program")"
grep -q 'GNU_RELRO' <<<"$segments" || fail "the program is not linked with -z relro"
symbols="$(readelf -sW --dyn-syms "$program")"
grep -q '__[a-z_]*_chk@' <<<"$symbols" || fail "the program calls no checked (fortified) function"
grep -q '__stack_chk_fail' <<<"$symbols" || fail "the program has no stack protector"
"$program" --version | grep -q '^kobalnch ' || fail "the installed program does not print its version"

entry="$root/usr/share/applications/kobalnch.desktop"
desktop-file-validate "$entry" || fail "the desktop entry is not valid"
grep -qx 'Exec=kobalnch %f' "$entry" || fail "the desktop entry does not pass the file"
grep -q '^MimeType=.*application/x-pc-engine-rom;' "$entry" || fail "no MimeType for .pce images"
grep -q '^MimeType=.*application/x-cd-image;' "$entry" || fail "no MimeType for .iso images"

metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
# With its network checks (the addresses it names must answer), unless the machine cannot reach
# the host of an address it names.
net=()
while read -r host; do
  if [ -n "$host" ] && ! getent hosts "$host" >/dev/null; then
    echo "$host cannot be reached from here: the metainfo is checked without its network checks"
    net=(--no-net)
  fi
done < <(grep -oE 'https?://[^/<"]+' "${metainfo[0]}" | sed -E 's|^https?://||; s|:.*||' | sort -u)
appstreamcli validate "${net[@]}" "${metainfo[0]}" || fail "the metainfo is not valid"

# No placeholder identity: without a homepage set, nothing in the package names one, nor an
# address under example.org or the like, but for the maintainer that the builder set.
if [ -z "$homepage" ]; then
  ! dpkg-deb -f "$deb" | grep -n '^Homepage:' || fail "the package has a Homepage field"
  ! grep -n '<url' "${metainfo[0]}" || fail "the metainfo names a homepage"
  ! zcat "$root/usr/share/man/man1/kobalnch.1.gz" | grep -nE 'https?://' ||
    fail "the manual page names a homepage"
fi
not_the_contact() { CONTACT="$contact" perl -pe 's/\Q$ENV{CONTACT}\E//g'; }
if dpkg-deb -f "$deb" | not_the_contact | grep -ni 'example\.'; then
  fail "the control fields name example."
fi
placeholders="$(cd "$root" && find . -type f | while read -r file; do
  if case "$file" in *.gz) zcat "$file" ;; *) cat "$file" ;; esac | not_the_contact |
    grep -aqi 'example\.'; then echo "$file"; fi
done)"
[ -z "$placeholders" ] || fail "files of the package name example.: $placeholders"

for size in 16 22 24 32 48 64 128 256; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/kobalnch.png"
  file "$icon" | grep -q "PNG image data, $size x $size" || fail "no ${size}x$size icon"
done

manual="$root/usr/share/man/man1/kobalnch.1.gz"
[ -f "$manual" ] || fail "no manual page"
warnings="$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$manual" 2>&1 >/dev/null)"
[ -z "$warnings" ] || fail "the manual page renders with warnings: $warnings"
zcat "$manual" | grep -q '^\.SH EXIT STATUS' || fail "the manual page has no exit codes"
# It names the paths of the package's install, which are not those of the build's.
page="$(zcat "$manual")"
! grep -n '/usr/local' <<<"$page" || fail "the manual page names /usr/local"
grep -q '^\.I /usr/share/applications/kobalnch\.desktop$' <<<"$page" ||
  fail "the manual page does not name the desktop entry under /usr/share"
# The caches are the package's triggers' work, not files of the package.
[ ! -e "$root/usr/share/applications/mimeinfo.cache" ] || fail "the package holds a mimeinfo.cache"

grep -q '^License: Expat' "$root/usr/share/doc/kobalnch/copyright" || fail "no copyright file"
zcat "$root/usr/share/doc/kobalnch/changelog.Debian.gz" | head -n 1 | grep -q '^kobalnch (' ||
  fail "no changelog"
echo "PASS: $(basename "$deb"): lintian found no error; $(grep -c '^W:' "$work/lintian.log" || true) warning(s)"
