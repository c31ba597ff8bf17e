#!/usr/bin/env bash
set -euo pipefail
bin=$1
[ -n "${XDG_CURRENT_DESKTOP:-}" ] || unset XDG_CURRENT_DESKTOP
session=${XDG_CURRENT_DESKTOP:-plain X}
tmp=$(mktemp -d)
# The preview file and the settings stay in the temporary folder.
export HOME=$tmp XDG_CONFIG_HOME=$tmp/config XDG_CACHE_HOME=$tmp/cache
"$bin" >"$tmp/log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true; rm -rf "$tmp"' EXIT

fail() {
    echo "keys ($session): $*"
    cat "$tmp/log"
    exit 1
}
# Polls until a window with this exact title shows (or, with "gone", is gone).
wait_window() {
    for _ in $(seq 1 200); do
        found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
        if [ "${2:-}" = gone ]; then [ -z "$found" ] && return 0; else [ -n "$found" ] && return 0; fi
        kill -0 $pid 2>/dev/null || fail "kilnedit died"
        sleep 0.05
    done
    return 1
}

wait_window 'Pixelkiln 3\.0' || fail "no window titled 'Pixelkiln 3.0'"
wid=$(xdotool search --onlyvisible --name '^Pixelkiln 3\.0$' | head -n 1)

# The task switcher's icon: every size the program is drawn in, up to the
# largest that Qt passes to X (128).
icon=$(xprop -id "$wid" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u | tr '\n' ' ')
for size in 16 24 32 48 64 128; do
    case $icon in *"Icon ($size x $size)"*) ;; *) fail "no $size x $size window icon (has: $icon)" ;; esac
done

# The sample shown at start-up has no file, so Save asks as Save As does.
for keys in ctrl+shift+s ctrl+s; do
    xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
    xdotool key --clearmodifiers "$keys"
    wait_window 'Save As' || fail "$keys opened no save dialog"
    # The dialog shows before it has the focus; a key sent in between would
    # reach the main window.
    dialog=$(xdotool search --onlyvisible --name '^Save As$' | head -n 1)
    xdotool windowfocus --sync "$dialog" 2>/dev/null || xdotool windowfocus "$dialog"
    xdotool key --clearmodifiers Escape
    wait_window 'Save As' gone || fail "Escape left the save dialog open"
done
echo "keys ($session): Ctrl+Shift+S, and Ctrl+S on the untitled sample, open Save As; the window has its icon"
