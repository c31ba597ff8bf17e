#!/usr/bin/env bash
# Starts the real editor on a private X server, waits for its window, and ends
# it through File > Exit. With an unchanged image no question may be asked, so
# the program must end by itself.
set -euo pipefail
bin=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "smoke: $tool is missing"; exit 1; }
done
# Xvfb tells the display it chose on a pipe once it is ready: no fixed wait.
exec 3< <(Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp 4>&1 2>/dev/null & echo "pid $!")
read -r _ xpid <&3
read -r display <&3
trap 'kill $xpid 2>/dev/null || true' EXIT
DISPLAY=":$display" bash "$here/smoke_inner.sh" "$bin"
