#!/usr/bin/env bash
# Runs a command on a private X server with the xcb platform:
#   with_xvfb.sh [--require TOOL]... [--screen WxHxDEPTH] COMMAND [ARG]...
# Each --require names a program the command needs besides Xvfb; --screen
# gives the screen's size and depth (1024x768x24 by default).
set -euo pipefail
required=(Xvfb xdpyinfo)
screen=1024x768x24
while :; do
    case "${1:-}" in
    --require) required+=("$2"); shift 2 ;;
    --screen) screen=$2; shift 2 ;;
    *) break ;;
    esac
done
for tool in "${required[@]}"; do
    command -v "$tool" >/dev/null || { echo "with_xvfb: $tool is missing"; exit 1; }
done
xlog=$(mktemp)
xpid=
# The server is gone before this script ends: a server started right after it
# could otherwise take the same display while this one still answers on it.
stop_xvfb() {
    [ -n "$xpid" ] || return 0
    kill $xpid 2>/dev/null || true
    # Ended, even if not yet reaped (a zombie has let go of its sockets).
    for _ in $(seq 1 200); do
        case $(ps -o stat= -p $xpid 2>/dev/null || true) in "" | Z*) break ;; esac
        sleep 0.05
    done
    xpid=
}
trap 'stop_xvfb; rm -f "$xlog"' EXIT
# A display number drawn at random from thousands, not the lowest free one:
# tests run side by side, and a server that is ending removes its socket file
# late enough to take it from a new server that was given the same number.
# Xvfb tells on a pipe once it is ready: no fixed wait. -noreset: by default
# the server resets each time its last client leaves, and a client that
# connects during the reset is dropped ("could not connect to display"); the
# test scripts' short-lived xdotool and xdpyinfo clients made that a race with
# the program under test.
display=
for _ in $(seq 1 20); do
    n=$((100 + RANDOM % 9000))
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    exec 3< <(Xvfb ":$n" -displayfd 4 -screen 0 "$screen" -nolisten tcp -noreset 4>&1 2>"$xlog" &
        echo "pid $!")
    read -r _ xpid <&3
    if read -r display <&3; then
        break
    fi
    display=
    stop_xvfb
done
if [ -z "$display" ]; then
    echo "with_xvfb: Xvfb did not start:"
    cat "$xlog"
    exit 1
fi
# Once it says it is ready, the server must also take a client; one that does
# not is named here rather than as a failure of the program under test.
answered=
for _ in $(seq 1 100); do
    DISPLAY=":$display" xdpyinfo >/dev/null 2>&1 && { answered=1; break; }
    sleep 0.05
done
if [ -z "$answered" ]; then
    echo "with_xvfb: the server on :$display does not answer:"
    cat "$xlog"
    exit 1
fi
rc=0
DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$@" || rc=$?
[ $rc -eq 0 ] || echo "with_xvfb: $1 ended with code $rc"
exit $rc
