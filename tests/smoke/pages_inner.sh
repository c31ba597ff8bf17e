#!/usr/bin/env bash
set -euo pipefail
bin=$1
kilnconv=$2
here=$(dirname "$(realpath "$0")")
check=$here/pages_check.py
name=pages
. "$here/window_session.sh"
# Clicks the pencil (the left button's black) on each cell "c,r" of the
# page in the zoomed view, found in a fresh shot.
draw() {
    shot
    read -r vx vy z < <(/usr/bin/python3 "$check" view "$tmp/shot.png") || fail "no zoomed view"
    for cell in "$@"; do
        xdotool mousemove --window "$wid" $((vx + z * ${cell%,*} + z / 2)) \
            $((vy + z * ${cell#*,} + z / 2)) click 1
    done
}
key() {
    focus
    xdotool key --clearmodifiers "$@"
}

/usr/bin/python3 "$check" make "$tmp"
convert "$tmp/p16.png" "$tmp/p32.png" "$tmp/p48.png" "$tmp/icon.ico"
open_editor "$tmp/icon.ico"

# Edit > Add Size..., 24: the new page follows the 32 and is current.
key alt+e z
for _ in $(seq 1 100); do
    dialog=$(xdotool search --onlyvisible --pid "$pid" --name '^Add Size$' 2>/dev/null | head -n 1 || true)
    [ -n "$dialog" ] && break
    sleep 0.05
done
[ -n "$dialog" ] || fail "no Add Size dialog"
# A click in the field gives the dialog the keyboard (no window manager
# here hands it over).
sleep 0.3
xdotool mousemove --window "$dialog" 60 40 click 1
xdotool key --clearmodifiers ctrl+a
xdotool type 24
xdotool key --clearmodifiers Return

# Ctrl+PgUp: the 16, drawn on by hand.
key ctrl+Prior
draw 2,3 9,12
# Ctrl+PgDn twice: the 32; a line along row 8, which the 24 follows.
key ctrl+Next ctrl+Next
draw 8,8 9,8 10,8 11,8 12,8 13,8 14,8 15,8

# Ctrl+S writes every page back to the file.
before=$(md5sum <"$tmp/icon.ico")
key ctrl+s
for _ in $(seq 1 100); do
    [ "$(md5sum <"$tmp/icon.ico")" != "$before" ] && break
    sleep 0.05
done
[ "$(md5sum <"$tmp/icon.ico")" != "$before" ] || { shot; cp "$tmp/shot.png" /tmp/pages_fail.png; fail "Ctrl+S wrote nothing (shot kept as /tmp/pages_fail.png)"; }
sleep 0.3

# The cross-check: kilnconv's 24 of the saved 32, read back by Pillow.
/usr/bin/python3 - "$tmp/icon.ico" "$tmp/saved32.png" <<'PY'
import sys
from PIL import Image
im = Image.open(sys.argv[1]); im.size = (32, 32); im.load(); im.convert("RGBA").save(sys.argv[2])
PY
"$kilnconv" "$tmp/saved32.png" "$tmp/k24.png" --type png --sizes 24 >/dev/null 2>&1 || true
k24=$(ls "$tmp"/k24*.png 2>/dev/null | head -n 1 || true)
/usr/bin/python3 "$check" check "$tmp/icon.ico" "$tmp" $k24 || fail "the saved pages are not as drawn"
echo "pages: the 16 kept its drawn cells, the 24 followed the 32's line${k24:+ (as kilnconv makes it)}, the 48 stayed"
