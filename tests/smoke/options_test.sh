#!/usr/bin/env bash
# kilnedit --help and --version print on standard output and end with code 0
# before any window exists: with no display to connect to, making one would
# fail. A bad --scale ends the same way, with a message and code 2.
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
"Usage: kilnedit [--scale PERCENT] [FILE]"*) ;;
*) echo "options: --help printed: $out"; exit 1 ;;
esac

out=$(run --version) || { echo "options: --version ended with code $?"; cat "$err"; exit 1; }
[ -s "$err" ] && { echo "options: --version wrote to standard error"; cat "$err"; exit 1; }
[ "$out" = "kilnedit (Pixelkiln) 3.0" ] || { echo "options: --version printed: $out"; exit 1; }
for bad in "--scale" "--scale abc" "--scale 1000 a.ico" "--scale=49" "--scale 200 --scale 1.5"; do
    rc=0
    # shellcheck disable=SC2086 # the words of each case
    out=$(run $bad) || rc=$?
    [ $rc -eq 2 ] || { echo "options: $bad ended with code $rc"; cat "$err"; exit 1; }
    [ -z "$out" ] || { echo "options: $bad printed: $out"; exit 1; }
    grep -q "^kilnedit: --scale needs a" "$err" || { echo "options: $bad said:"; cat "$err"; exit 1; }
done

echo "options: --help and --version answered and bad --scale values refused without a display"
