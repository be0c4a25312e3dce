#!/usr/bin/env bash
# The artwork generator still draws the committed pictures, byte for byte: run it into a
# folder of its own and compare every file with resources/images.
set -euo pipefail
generator="$1" images="$2"
out="$(mktemp -d)"
trap 'rm -rf -- "$out"' EXIT
"$generator" "$out" >/dev/null
status=0
for stored in "$images"/*.png; do
  drawn="$out/$(basename -- "$stored")"
  if [ ! -e "$drawn" ]; then
    echo "artwork_test: the generator no longer draws $(basename -- "$stored")" >&2
    status=1
  elif ! cmp -s -- "$stored" "$drawn"; then
    echo "artwork_test: $(basename -- "$stored") is drawn differently from the stored one" >&2
    status=1
  fi
done
for drawn in "$out"/*.png; do
  [ -e "$images/$(basename -- "$drawn")" ] ||
    { echo "artwork_test: $(basename -- "$drawn") is drawn but not stored" >&2; status=1; }
done
exit "$status"
