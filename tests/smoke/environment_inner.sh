#!/usr/bin/env bash
# One case of environment_checks.sh, on the display it was given.
set -euo pipefail
bin=$1
expect=$2
out=$(mktemp)
err=$(mktemp)
"$bin" >"$out" 2>"$err" &
pid=$!
finish() {
    local rc=$?
    kill $pid 2>/dev/null || true
    [ $rc -eq 0 ] || { echo "output:"; cat "$out" "$err"; }
    rm -f "$out" "$err"
}
trap finish EXIT

# The first visible window of the program whose name matches.
window_named() {
    for _ in $(seq 1 200); do
        kill -0 $pid 2>/dev/null || { echo "kilnedit ended before a window named '$1'"; return 1; }
        wid=$(xdotool search --all --onlyvisible --pid $pid --name "$1" 2>/dev/null | head -n 1 || true)
        [ -n "$wid" ] && return 0
        sleep 0.05
    done
    echo "no window named '$1'"
    return 1
}
# Presses a key in the window and waits for the program to end with `status`.
answer_and_end() { # KEY STATUS
    xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
    # The window may be gone before the key is released.
    xdotool key --window "$wid" "$1" 2>/dev/null || true
    for _ in $(seq 1 200); do
        if ! kill -0 $pid 2>/dev/null; then
            rc=0
            wait $pid || rc=$?
            [ $rc -eq "$2" ] || { echo "ended with status $rc, not $2"; return 1; }
            return 0
        fi
        sleep 0.05
    done
    echo "kilnedit did not end"
    return 1
}
no_main_window() {
    if xdotool search --all --onlyvisible --pid $pid --name '^Pixelkiln 3\.0' >/dev/null 2>&1; then
        echo "the main window was shown"
        return 1
    fi
}

case "$expect" in
size-error | mode-error)
    window_named '^Pixelkiln - Error$'
    no_main_window
    answer_and_end Return 1
    if [ "$expect" = size-error ]; then
        grep -q "requires a screen resolution of at least 640 x 480 pixels" "$err"
    else
        grep -q "requires at least high color mode" "$err"
    fi
    ;;
question-no | question-yes)
    window_named '^Improper Settings$'
    no_main_window
    if [ "$expect" = question-no ]; then
        answer_and_end n 0
    else
        xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
        xdotool key --window "$wid" y 2>/dev/null || true
        window_named '^Pixelkiln 3\.0$'
        answer_and_end ctrl+q 0
    fi
    ;;
window)
    window_named '^Pixelkiln 3\.0$'
    if xdotool search --all --onlyvisible --pid $pid --name '^(Pixelkiln - Error|Improper Settings)$' >/dev/null 2>&1; then
        echo "a check spoke at 640 x 480 x 24"
        exit 1
    fi
    if grep -q "Pixelkiln - Error" "$err"; then
        echo "a check failed on standard error"
        exit 1
    fi
    answer_and_end ctrl+q 0
    ;;
esac
echo "ok"
