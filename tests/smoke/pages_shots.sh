#!/usr/bin/env bash
# Screenshots of the page strip for the notes, on a private X server:
#   tests/support/with_xvfb.sh --screen 1280x1024x24 bash tests/smoke/pages_shots.sh KILNEDIT ICONS_DIR OUT_DIR
# ICONS_DIR: src/resources/icons/hicolor, whose PNGs ImageMagick makes into an
# icon of five sizes (16, 24, 32, 48 and 256); OUT_DIR gets strip.png (the
# window with the icon opened) and page256_zoomed.png (its 256 page zoomed in
# a larger window).
set -euo pipefail
bin=$1
icons=$2
out=$3
here=$(dirname "$(realpath "$0")")
name=shots
. "$here/window_session.sh"
key() {
    focus
    xdotool key --clearmodifiers "$@"
}
convert "$icons"/16x16/apps/pixelkiln.png "$icons"/24x24/apps/pixelkiln.png \
    "$icons"/32x32/apps/pixelkiln.png "$icons"/48x48/apps/pixelkiln.png \
    "$icons"/256x256/apps/pixelkiln.png "$tmp/five.ico"
open_editor "$tmp/five.ico"
mkdir -p "$out"
shot "$out/strip.png"
# The 256 page, in a larger window, zoomed in from the fitted zoom.
key ctrl+Next ctrl+Next ctrl+Next
xdotool windowsize --sync "$wid" 1200 980 2>/dev/null || xdotool windowsize "$wid" 1200 980
key ctrl+0 ctrl+plus
shot "$out/page256_zoomed.png"
echo "shots: $out/strip.png $out/page256_zoomed.png"
