#!/usr/bin/env bash
set -euo pipefail
bin=$1
export QT_QPA_PLATFORM=xcb
log=$(mktemp)
"$bin" >"$log" 2>&1 &
pid=$!
# However the script ends, a failure shows what the program printed.
finish() {
    local rc=$?
    kill $pid 2>/dev/null || true
    if [ $rc -ne 0 ]; then
        echo "smoke: output of kilnedit:"
        cat "$log"
    fi
    rm -f "$log"
}
trap finish EXIT
# Waits for the ended program and says how it ended; sets rc.
report_end() {
    rc=0
    wait $pid || rc=$?
    if [ $rc -gt 128 ]; then
        echo "smoke: kilnedit ended with code $rc (signal $((rc - 128)))"
    else
        echo "smoke: kilnedit ended with code $rc"
    fi
}

# Poll rather than sleep a fixed time: the window appears when it appears.
wid=""
for _ in $(seq 1 200); do
    wid=$(xdotool search --name '^Pixelkiln 3\.0$' 2>/dev/null | head -n 1 || true)
    [ -n "$wid" ] && break
    if ! kill -0 $pid 2>/dev/null; then
        report_end
        echo "smoke: kilnedit ended before its window appeared"
        exit 1
    fi
    sleep 0.05
done
[ -n "$wid" ] || { echo "smoke: no window titled 'Pixelkiln 3.0'"; exit 1; }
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
        report_end
        exit $rc
    fi
    sleep 0.05
done
echo "smoke: kilnedit did not end after File > Exit"
exit 1
