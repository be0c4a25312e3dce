#!/usr/bin/env bash
# Every speed and memory target, one after another; exits non-zero when any is missed.
here="$(CDPATH='' cd -- "$(dirname "$0")" && pwd)"
status=0
for bench in browser startup run; do
  echo "== $bench =="
  bash "$here/$bench.sh" || status=1
done
exit "$status"
