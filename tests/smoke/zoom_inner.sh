#!/usr/bin/env bash
set -euo pipefail
bin=$1
here=$(dirname "$(realpath "$0")")
check=$here/zoom_view.py
name=zoom
. "$here/window_session.sh"
# Checks the whole view at z pixels a cell at its place; extra arguments: a
# painted cell.
view_is() {
    local z=$1
    shift
    shot
    /usr/bin/python3 "$check" check "$tmp/shot.png" "$tmp/pattern.bmp" "$z" "$vx" "$vy" "$@" ||
        fail "the view at $z pixels a cell is not whole cells (shot kept as $tmp/shot.png)"
}

/usr/bin/python3 "$check" make "$tmp/pattern.bmp"
open_editor "$tmp/pattern.bmp"
read -r w h < <(xdotool getwindowgeometry "$wid" | sed -n 's/^ *Geometry: \([0-9]*\)x\([0-9]*\)/\1 \2/p')

# At start: 10 pixels a cell, the view exactly as the core draws it.
shot
read -r vx vy < <(/usr/bin/python3 "$check" find "$tmp/shot.png" "$tmp/pattern.bmp" 10) ||
    fail "no view at 10 pixels a cell"
view_is 10

# Ctrl+- four times: 8, 6, 5 and 4 pixels a cell, at the same place.
focus
for z in 8 6 5 4; do
    xdotool key --clearmodifiers ctrl+minus
    view_is $z
done

# A larger window and Zoom to Fit (Ctrl+0): 641 pixels of room, 20 a cell.
xdotool windowsize --sync "$wid" $((w + 320)) $((h + 320)) 2>/dev/null ||
    xdotool windowsize "$wid" $((w + 320)) $((h + 320))
focus
xdotool key --clearmodifiers ctrl+0
view_is 20
# Ctrl+-: 16, which still fits whole.
xdotool key --clearmodifiers ctrl+minus
view_is 16

# A click in cell (5, 7) at 16 pixels a cell paints it in the left button's
# black.
xdotool mousemove --window "$wid" $((vx + 16 * 5 + 8)) $((vy + 16 * 7 + 8)) click 1
view_is 16 5 7 0 0 0

# Ctrl with the wheel up: 20 a cell again.
xdotool keydown ctrl click 4 keyup ctrl
view_is 20 5 7 0 0 0

# Larger still: the fitted zoom follows the room.
xdotool key --clearmodifiers ctrl+0
xdotool windowsize --sync "$wid" $((w + 700)) $((h + 500)) 2>/dev/null ||
    xdotool windowsize "$wid" $((w + 700)) $((h + 500))
z=$(( (321 + 500 - 1) / 32 ))
view_is $z 5 7 0 0 0
echo "zoom: whole cells at 10, 8, 6, 5, 4, 20, 16 and $z pixels a cell; a click at 16 paints its cell"
