#!/usr/bin/env bash
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
# The settings, the preview file and the browser's record stay in the folder.
export HOME=$tmp XDG_CONFIG_HOME=$tmp/config XDG_CACHE_HOME=$tmp/cache
unset QT_SCALE_FACTOR XDG_CURRENT_DESKTOP
settings=$tmp/config/Pixelkiln/Pixelkiln.conf
pid=
trap '[ -z "$pid" ] || kill $pid 2>/dev/null || true; rm -rf "$tmp"' EXIT

fail() {
    echo "scale: $*"
    [ ! -f "$tmp/log" ] || cat "$tmp/log"
    exit 1
}
# Polls until a visible window of the editor has this exact title; prints it.
# Menus carry the program's name too: windows that the window manager would
# not manage (pop-ups) do not count.
window_of() {
    local w
    for _ in $(seq 1 200); do
        for w in $(xdotool search --all --onlyvisible --pid "$pid" --name "^$1\$" 2>/dev/null || true); do
            xwininfo -id "$w" | grep -q 'Override Redirect State: no' && { echo "$w"; return 0; }
        done
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}
# Polls until the editor shows this many windows (the main one and menus).
shown() {
    for _ in $(seq 1 200); do
        [ "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)" -ge "$1" ] && return 0
        sleep 0.05
    done
    return 1
}
focus() { xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"; }
size_of() { xdotool getwindowgeometry "$1" | sed -n 's/^ *Geometry: //p'; }
# Starts the editor with these arguments; sets pid, wid and size, the size of
# its window as the X server has it ("553x407").
start() {
    "$bin" "$@" >"$tmp/log" 2>&1 &
    pid=$!
    wid=$(window_of 'Pixelkiln 3\.0') || fail "no window for: $*"
    size=$(size_of "$wid")
}
stop() {
    focus "$wid"
    xdotool key --clearmodifiers ctrl+q
    for _ in $(seq 1 400); do
        kill -0 "$pid" 2>/dev/null || { wait "$pid" || true; pid=; return 0; }
        sleep 0.05
    done
    fail "ctrl+q left the editor running"
}
width() { echo "${1%x*}"; }
height() { echo "${1#*x}"; }
# True when $1 is $2 times $3 (a fraction such as 3/2), give or take the
# rounding of a pixel.
scaled() {
    local want=$(($2 * $3))
    [ $(($1 - want)) -ge -1 ] && [ $(($1 - want)) -le 1 ]
}

start
plain=$size
# View > Scale > 200 %, with the keys: the submenu opens on its first item.
focus "$wid"
xdotool key --clearmodifiers alt+v
shown 2 || fail "alt+v opened no menu"
xdotool key s
shown 3 || fail "s opened no Scale menu"
xdotool key Down Down Return
box=$(window_of Pixelkiln) || fail "no message after choosing 200 %"
focus "$box"
xdotool key Return
grep -qx 'Scale=200' "$settings" || fail "200 % not stored: $(cat "$settings" 2>/dev/null)"
now=$(size_of "$wid")
[ "$now" = "$plain" ] || fail "the window changed in the same run: $plain, then $now"
stop

# The whole window is drawn twice as large: menu bar, controls and all.
start
stored=$size
[ "$(width "$stored")" -eq $((2 * $(width "$plain"))) ] &&
    [ "$(height "$stored")" -eq $((2 * $(height "$plain"))) ] ||
    fail "with 200 % stored the window is $stored, at 100 % $plain"
stop

start --scale 150
once=$size
scaled "$(width "$once")" "$(width "$plain")" 3/2 && scaled "$(height "$once")" "$(height "$plain")" 3/2 ||
    fail "with --scale 150 the window is $once, at 100 % $plain"
stop
grep -qx 'Scale=200' "$settings" || fail "--scale changed the setting: $(cat "$settings")"

# Over the session's own factor; the browser started for F1 sees the
# session's factor, not the editor's.
cat >"$tmp/browser" <<'BROWSER'
#!/bin/sh
echo "QT_SCALE_FACTOR=${QT_SCALE_FACTOR-unset}" >"$(dirname "$0")/browser.env"
BROWSER
chmod +x "$tmp/browser"
printf 'HelpAddress=https://example.org/help\n' >>"$settings"
QT_SCALE_FACTOR=1.5 BROWSER=$tmp/browser start
both=$size
scaled "$(width "$both")" "$(width "$plain")" 3 && scaled "$(height "$both")" "$(height "$plain")" 3 ||
    fail "with 200 % over QT_SCALE_FACTOR=1.5 the window is $both, at 100 % $plain"
focus "$wid"
xdotool key --clearmodifiers F1
for _ in $(seq 1 200); do [ -s "$tmp/browser.env" ] && break; sleep 0.05; done
[ "$(cat "$tmp/browser.env" 2>/dev/null)" = "QT_SCALE_FACTOR=1.5" ] ||
    fail "the browser saw $(cat "$tmp/browser.env" 2>/dev/null || echo nothing)"
stop
echo "scale: 100 % $plain; 200 % stored $stored; --scale 150 $once; 200 % x 1.5 $both"
