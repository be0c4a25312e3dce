#!/usr/bin/env bash
# Runs the go.Bat replacement rows of two drives of their own, inside a private mount namespace
# that wine_test.sh made for it (and with a wine server of its own, which sees the mounts):
#   F: a tmpfs of 64 KiB, filled up to one free page, holding
#      short-write\go.Bat  the old text; the new go.Bat needs three pages more, so its write
#                          falls short
#      folder\go.Bat\      a folder
#      read-only\go.Bat    the old text, read-only
#   R: a tmpfs holding go.Bat (the old text), mounted read-only; a game launched there runs.
#
# Usage: replace_on_drives.sh WORK_FOLDER FILE_REPLACE_TEST.exe LAUNCH_LIFE_TEST.exe
# WINEPREFIX, WINE64 and WINESERVER come from wine_test.sh; no wine server may be running.
set -euo pipefail

work=$1
replace_test=$2
life_test=$3
full="$work/drive-full"
read_only="$work/drive-read-only"
old_text=$'rem the old go.Bat\r\n'

fail() {
  echo "replace_on_drives.sh: $*" >&2
  exit 1
}

mkdir -p "$full" "$read_only"
mount -t tmpfs -o size=64k,mode=0755 kobalnch-full "$full"
mount -t tmpfs -o size=64k,mode=0755 kobalnch-read-only "$read_only"

mkdir "$full/short-write" "$full/folder" "$full/folder/go.Bat" "$full/read-only"
printf '%s' "$old_text" >"$full/short-write/go.Bat"
printf '%s' "$old_text" >"$full/folder/go.Bat/inside.txt"
printf '%s' "$old_text" >"$full/read-only/go.Bat"
chmod a-w "$full/read-only/go.Bat"
# Filled up, then one page given back: a write of more than a page falls short.
head -c 4096 /dev/zero >"$full/spare"
if dd if=/dev/zero of="$full/filler" bs=4096 2>"$work/fill.log"; then
  fail "the tmpfs of 64 KiB took endless zeros"
fi
grep -q 'No space left on device' "$work/fill.log" ||
  fail "filling the tmpfs failed otherwise: $(cat "$work/fill.log")"
rm "$full/spare"

printf '%s' "$old_text" >"$read_only/go.Bat"
mount -o remount,ro "$read_only"

for drive in f r; do
  [ ! -e "$WINEPREFIX/dosdevices/$drive:" ] || fail "the wine prefix has a drive $drive: already"
done
ln -s "$full" "$WINEPREFIX/dosdevices/f:"
ln -s "$read_only" "$WINEPREFIX/dosdevices/r:"
remove_drives() { rm -f "$WINEPREFIX/dosdevices/f:" "$WINEPREFIX/dosdevices/r:"; }
trap remove_drives EXIT

status=0
LANG=C.UTF-8 "$WINE64" "$replace_test" F: R: >"$work/replace-drives.log" 2>&1 </dev/null ||
  status=$?
if [ "$status" -eq 0 ]; then
  LANG=C.UTF-8 "$WINE64" "$life_test" --read-only-drive R: >>"$work/replace-drives.log" 2>&1 \
    </dev/null || status=$?
fi
# This namespace's wine server, stopped before the namespace ends.
"$WINESERVER" -k >>"$work/wineserver.log" 2>&1 ||
  echo "the drive rows' wine server had already ended" >>"$work/wineserver.log"
"$WINESERVER" -w
cat "$work/replace-drives.log"
[ "$status" -eq 0 ] ||
  fail "the go.Bat rows of the drives failed (exit code $status); its log: $work/replace-drives.log"
