#!/usr/bin/env bash
set -euo pipefail
bin=$1
export QT_QPA_PLATFORM=xcb
log=$(mktemp)
"$bin" >"$log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true; rm -f "$log"' EXIT

# Poll rather than sleep a fixed time: the window appears when it appears.
wid=""
for _ in $(seq 1 200); do
    wid=$(xdotool search --name '^Pixelkiln 3\.0$' 2>/dev/null | head -n 1 || true)
    [ -n "$wid" ] && break
    kill -0 $pid 2>/dev/null || { echo "smoke: kilnedit died"; cat "$log"; exit 1; }
    sleep 0.05
done
[ -n "$wid" ] || { echo "smoke: no window titled 'Pixelkiln 3.0'"; cat "$log"; exit 1; }
echo "smoke: window $wid is up"

xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
xdotool key --window "$wid" alt+f
# Wait for the File menu to open (a new popup window), then choose Exit.
for _ in $(seq 1 100); do
    [ "$(xdotool search --onlyvisible --pid $pid 2>/dev/null | wc -l)" -gt 1 ] && break
    sleep 0.05
done
xdotool key e

for _ in $(seq 1 200); do
    if ! kill -0 $pid 2>/dev/null; then
        wait $pid
        rc=$?
        echo "smoke: kilnedit ended with code $rc"
        exit $rc
    fi
    sleep 0.05
done
echo "smoke: kilnedit did not end after File > Exit"
cat "$log"
exit 1
