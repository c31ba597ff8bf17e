#!/usr/bin/env bash
# Runs the given test program on a private X server with the xcb platform, so
# that it shares a real clipboard with xclip.
set -euo pipefail
for tool in Xvfb xclip; do
    command -v "$tool" >/dev/null || { echo "interop: $tool is missing"; exit 1; }
done
# Xvfb tells the display it chose on a pipe once it is ready: no fixed wait.
exec 3< <(Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp 4>&1 2>/dev/null & echo "pid $!")
read -r _ xpid <&3
read -r display <&3
trap 'kill $xpid 2>/dev/null || true' EXIT
DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$@"
