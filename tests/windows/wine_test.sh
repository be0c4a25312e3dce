#!/usr/bin/env bash
# Runs the cross-built Windows programs under wine, without an X server: the platform checks in
# seven consoles (code pages 437, 850, 932, 936, 949, 866, 65001), then the launch table in three,
# the default (code page 437), German (850) and Japanese (932). Wine takes the console's code
# page from LANG; the locales are compiled
# into the build folder, so the machine needs their sources (package locales), not their
# installation.
#
# Then the go.Bat replacement table: in folders, and on a full and a read-only drive where a
# private mount namespace can be made (skipped with a note where it cannot).
#
# Then the life of a launch (its private copy, its report, the emulator's forms) in the same three
# consoles, with a folder shared as \\kobalnch-server\games (wine's own way to a network path).
#
# Usage: wine_test.sh PLATFORM_TEST.exe LAUNCH_TEST.exe FILE_REPLACE_TEST.exe LAUNCH_LIFE_TEST.exe
# Everything wine makes lies in wine/ beside the launch test: a private prefix made fresh for each
# run, one wine server kept running for the whole run (the drive rows have their own) and
# stopped at the end, and a log per program (wine's helper processes would hold a pipe open, so
# its output goes to files).
set -euo pipefail
# shellcheck source=fixed_layout.sh
source "$(dirname "$0")/fixed_layout.sh"

platform_test=$1
launch_test=$2
replace_test=$3
life_test=$4
work="$(CDPATH='' cd -- "$(dirname "$launch_test")" && pwd)/wine"
started=$SECONDS

wine64=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || command -v wineserver64 || echo /usr/lib/wine/wineserver64)
for program in "$wine64" "$wineserver"; do
  if [ ! -x "$program" ]; then
    echo "wine_test.sh: $program not found (package wine64)" >&2
    exit 1
  fi
done

# Nothing of the caller's display or locale reaches wine; no Mono or Gecko installer either.
unset DISPLAY WAYLAND_DISPLAY LC_ALL LC_CTYPE LC_MESSAGES LANGUAGE
export WINEPREFIX="$work/prefix" WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG="${WINEDEBUG:--all}"
export LOCPATH="$work/locales"

fail() {
  echo "wine_test.sh: $*" >&2
  exit 1
}

# Shows a log and fails when the program that wrote it failed.
show_log() {
  local log=$1 status=$2 what=$3
  cat "$log"
  [ "$status" -eq 0 ] || fail "$what failed (exit code $status); its log: $log"
}

mkdir -p "$work"
if [ -d "$WINEPREFIX" ]; then
  # A run cut short may have left the server of this prefix behind.
  "$wineserver" -k >"$work/wineserver.log" 2>&1 ||
    echo "no server of an earlier run was left" >"$work/wineserver.log"
fi
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX" "$LOCPATH"
for locale in de_DE ja_JP zh_CN ko_KR ru_RU hi_IN; do
  if [ ! -d "$LOCPATH/$locale.UTF-8" ]; then
    localedef -i "$locale" -f UTF-8 "$LOCPATH/$locale.UTF-8" >"$work/localedef.log" 2>&1 ||
      fail "cannot compile the locale $locale.UTF-8 (package locales): $(cat "$work/localedef.log")"
  fi
done

"$wineserver" -p >>"$work/wineserver.log" 2>&1 </dev/null
# Only this prefix's server, and with it every wine process of this run.
stop_server() {
  "$wineserver" -k >>"$work/wineserver.log" 2>&1 ||
    echo "wine_test.sh: note: the wine server of $WINEPREFIX had already ended" >&2
}
trap stop_server EXIT

status=0
LANG=C.UTF-8 "$wine64" wineboot -i >"$work/wineboot.log" 2>&1 </dev/null || status=$?
[ "$status" -eq 0 ] || fail "wineboot failed (exit code $status): $(cat "$work/wineboot.log")"
echo "wine prefix ready after $((SECONDS - started)) s"

status=0
LANG=C.UTF-8 "$wine64" "$platform_test" >"$work/platform.log" 2>&1 </dev/null || status=$?
show_log "$work/platform.log" "$status" "the platform checks"
# Once more in the German, Japanese, Chinese, Korean, Russian and UTF-8 (wine gives a Hindi
# locale the code page 65001) consoles, for the refusals that name their code page.
for console in "de_DE.UTF-8 850" "ja_JP.UTF-8 932" "zh_CN.UTF-8 936" "ko_KR.UTF-8 949" \
  "ru_RU.UTF-8 866" "hi_IN.UTF-8 65001"; do
  read -r lang codepage <<<"$console"
  status=0
  LANG=$lang "$wine64" "$platform_test" >"$work/platform-$codepage.log" 2>&1 </dev/null ||
    status=$?
  show_log "$work/platform-$codepage.log" "$status" "the platform checks in code page $codepage"
done

mkdir -p "$work/share" "$WINEPREFIX/dosdevices/unc/kobalnch-server"
ln -sfn "$work/share" "$WINEPREFIX/dosdevices/unc/kobalnch-server/games"
for console in "C.UTF-8 437 default" "de_DE.UTF-8 850 German" "ja_JP.UTF-8 932 Japanese"; do
  read -r lang codepage name <<<"$console"
  echo "-- launch life, $name console (LANG=$lang, code page $codepage)"
  status=0
  LANG=$lang "$wine64" "$life_test" >"$work/life-$codepage.log" 2>&1 </dev/null || status=$?
  show_log "$work/life-$codepage.log" "$status" "the launch life rows in the $name console"
done

for console in "C.UTF-8 437 default" "de_DE.UTF-8 850 German" "ja_JP.UTF-8 932 Japanese"; do
  read -r lang codepage name <<<"$console"
  echo "-- launch table, $name console (LANG=$lang, code page $codepage)"
  status=0
  LANG=$lang "$wine64" "$launch_test" "$codepage" >"$work/launch-$codepage.log" 2>&1 </dev/null ||
    status=$?
  show_log "$work/launch-$codepage.log" "$status" "the launch table in the $name console"
done
# The drive rows need mounts that the wine server sees: this run's server is stopped, the rows
# run in a namespace of their own with a server of their own, and this run's server starts again.
replace_table_on_drives() {
  local unshare_options=(--mount --propagation private)
  [ "$(id -u)" -eq 0 ] || unshare_options+=(--map-root-user)
  mkdir -p "$work/mount-probe"
  # Inside, wine runs as root: its server's folder in /tmp must be free or root's own there.
  # shellcheck disable=SC2016  # expanded by the shell inside the namespace
  if ! unshare "${unshare_options[@]}" sh -c 'mount -t tmpfs -o size=4k kobalnch-probe "$1" &&
    { [ ! -e /tmp/.wine-0 ] || [ -O /tmp/.wine-0 ] || {
      echo "/tmp/.wine-0 belongs to another user"; exit 1; }; }' sh "$work/mount-probe" \
    >"$work/unshare.log" 2>&1; then
    echo "wine_test.sh: note: the go.Bat rows of a full and a read-only drive are skipped:" \
      "no private mount namespace with a tmpfs can be made here: $(cat "$work/unshare.log")"
    return 0
  fi
  "$wineserver" -k >>"$work/wineserver.log" 2>&1 || fail "cannot stop the wine server of this run"
  "$wineserver" -w
  status=0
  WINE64=$wine64 WINESERVER=$wineserver unshare "${unshare_options[@]}" \
    bash "$(dirname "$0")/replace_on_drives.sh" "$work" "$replace_test" "$life_test" || status=$?
  "$wineserver" -p >>"$work/wineserver.log" 2>&1 </dev/null
  [ "$status" -eq 0 ] || fail "the go.Bat replacement table on drives failed (exit code $status)"
}

echo "-- go.Bat replacement table"
status=0
LANG=C.UTF-8 "$wine64" "$replace_test" >"$work/replace.log" 2>&1 </dev/null || status=$?
show_log "$work/replace.log" "$status" "the go.Bat replacement table"
replace_table_on_drives

echo "Windows part done in $((SECONDS - started)) s"
