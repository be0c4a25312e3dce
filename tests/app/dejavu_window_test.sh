#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The real program in a real X server of its own on a desktop whose only fonts are DejaVu's (a
# fontconfig file that lists that folder alone): its screenshot lands beside the one of the
# usual fonts, which it is compared with: the same window, the same pictures, other faces.
#
# Usage: dejavu_window_test.sh PROGRAM SCREENSHOT_DIRECTORY FONTCONFIG_FILE
set -euo pipefail

program="$1"
shots="$2"
export FONTCONFIG_FILE="$3"
mkdir -p "$shots"
# shellcheck source=../x_session.sh
source "$(dirname "$0")/../x_session.sh"

fc-list : family | grep -qv 'DejaVu' && fail "fonts other than DejaVu's are visible: $(fc-list : family | sort -u)"
start_x_server 1024 768
games="$work/games"
mkdir -p "$games/saves" "$games/cd-images"
touch "$games/bomberman.pce" "$games/r-type.pce" "$games/splatterhouse.pce" \
  "$games/syscard3.pce" "$games/ys-book.iso"
start_main_window "$games" "$program"
shot="$shots/main-window-dejavu-only.png"
import -window "$main" "$shot"
echo "screenshot: $shot"

usual="$shots/main-window.png"
if [ ! -f "$usual" ]; then
  echo "no $usual to compare with (app.real_window takes it)"
  exit 77
fi
size() { identify -format '%w %h' "$1"; }
read -r width height <<<"$(size "$shot")"
read -r usual_width usual_height <<<"$(size "$usual")"
[ "$width" -eq "$usual_width" ] || fail "the window is $width wide, with the usual fonts $usual_width"
# The client area is the same; only the menu bar's height may follow its font.
# The logo (200,146 of the client area, 409 x 273, less the Command box's row over its foot) has
# no text: it is the same picture.
logo() { convert "$1" -crop "409x250+200+$(($2 - 421 + 146))" +repage "$3"; }
logo "$shot" "$height" "$work/logo.png"
logo "$usual" "$usual_height" "$work/usual-logo.png"
[ "$(compare -metric AE "$work/logo.png" "$work/usual-logo.png" null: 2>&1)" = 0 ] ||
  fail "the logo differs from the one drawn with the usual fonts"
# The captions are drawn in other faces.
[ "$(compare -metric AE "$shot" "$usual" null: 2>&1 || true)" != 0 ] ||
  fail "the window looks as with the usual fonts: the fontconfig file took no effect"
echo "PASS: with DejaVu's fonts alone the window is ${width}x$height (${usual_width}x$usual_height with the usual fonts), its pictures the same"
