#!/usr/bin/env bash
# kilnedit --help and --version print on standard output and end with code 0
# before any window exists: with no display to connect to, making one would
# fail.
set -euo pipefail
bin=$1
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$bin" "$@" 2>"$err"
}
err=$(mktemp)
trap 'rm -f "$err"' EXIT

out=$(run --help) || { echo "options: --help ended with code $?"; cat "$err"; exit 1; }
[ -s "$err" ] && { echo "options: --help wrote to standard error"; cat "$err"; exit 1; }
case $out in
"Usage: kilnedit [FILE]"*) ;;
*) echo "options: --help printed: $out"; exit 1 ;;
esac

out=$(run --version) || { echo "options: --version ended with code $?"; cat "$err"; exit 1; }
[ -s "$err" ] && { echo "options: --version wrote to standard error"; cat "$err"; exit 1; }
[ "$out" = "kilnedit (Pixelkiln) 3.0" ] || { echo "options: --version printed: $out"; exit 1; }
echo "options: --help and --version answered without a display"
