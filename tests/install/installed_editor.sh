#!/usr/bin/env bash
# Runs on the X server of with_xvfb.sh: starts the installed editor, checks
# that its preview file is in the cache folder while it runs, ends it through
# File > Exit and checks that it ended with code 0 and took the file away.
#   installed_editor.sh CACHE_FOLDER KILNEDIT [ARG]...
set -euo pipefail
cache=$1
shift
# A server on the same display that is still going away can answer first;
# start once this display's own server answers.
for _ in $(seq 1 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.05
done
log=$(mktemp)
(cd / && exec "$@") >"$log" 2>&1 &
pid=$!
finish() {
    local rc=$?
    kill $pid 2>/dev/null || true
    [ $rc -eq 0 ] || { echo "installed: output of kilnedit:"; cat "$log"; }
    rm -f "$log"
}
trap finish EXIT

wid=""
for _ in $(seq 1 200); do
    wid=$(xdotool search --name '^Pixelkiln 3\.0$' 2>/dev/null | head -n 1 || true)
    [ -n "$wid" ] && break
    kill -0 $pid 2>/dev/null || { echo "installed: kilnedit ended before its window appeared"; exit 1; }
    sleep 0.05
done
[ -n "$wid" ] || { echo "installed: no window titled 'Pixelkiln 3.0'"; exit 1; }
[ -s "$cache/temp.ico" ] || { echo "installed: no preview file in $cache"; ls -la "$cache" || true; exit 1; }

xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
xdotool key --window "$wid" alt+f
for _ in $(seq 1 100); do
    [ "$(xdotool search --onlyvisible --pid $pid 2>/dev/null | wc -l)" -gt 1 ] && break
    sleep 0.05
done
xdotool key e
for _ in $(seq 1 200); do
    if ! kill -0 $pid 2>/dev/null; then
        rc=0
        wait $pid || rc=$?
        [ $rc -eq 0 ] || { echo "installed: kilnedit ended with code $rc"; exit 1; }
        [ ! -e "$cache/temp.ico" ] || { echo "installed: the preview file outlived the window"; exit 1; }
        echo "installed: kilnedit ran with its preview file in $cache and ended cleanly"
        exit 0
    fi
    sleep 0.05
done
echo "installed: kilnedit did not end after File > Exit"
exit 1
