#!/usr/bin/env bash
# kilnconv's conversions of large pictures in instructions (callgrind's Ir,
# the whole process, every thread), beside ImageMagick's convert making the
# same sizes into an .ico, and the files' lengths:
#   1. --fit --sizes 16,24,32,48,64,256 of a photo-like 1024 x 1024 PNG
#      (ImageMagick's plasma, 8-bit RGB);
#   2. the same of a 4000 x 4000 baseline JPEG;
#   3. --type xcursor --sizes 24,32,48,64,96 of tests/data/valid/pattern.png
#      (kilnconv alone: no peer writes X cursors).
# Needs valgrind and ImageMagick; not part of the tests. Figures:
# bench/README.md.
#
#   bench/fit_callgrind.sh [path/to/kilnconv [path/to/an/earlier/kilnconv]]
# With an earlier kilnconv, each case is measured with it too, in the same
# run.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
kilnconv=$(realpath "${1:-$here/../build/src/kilnconv}")
earlier=${2:+$(realpath "$2")}
pattern=$here/../tests/data/valid/pattern.png
# /usr/local/bin may hold a stand-in; the real ImageMagick lives in /usr/bin.
magick=/usr/bin/convert
sizes=16,24,32,48,64,256
reverse=256,64,48,32,24,16

for tool in valgrind "$magick"; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$magick" -size 1024x1024 -seed 7 plasma:fractal -depth 8 plasma.png
"$magick" -size 4000x4000 -seed 7 plasma:fractal -quality 85 photo.jpg

# The Ir total of one run of the command, every thread's; it must succeed.
instructions() {
    local log
    log=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1) ||
        { echo "$log" >&2; echo "failed: $*" >&2; exit 1; }
    sed -n 's/^==[0-9]*== Collected : \([0-9]*\)$/\1/p' <<<"$log"
}

row() { printf '  %-30s %15s %10s\n' "$1" "$2" "$3"; }
ratio() { awk -v k="$1" -v m="$2" 'BEGIN { printf "%.3f", k / m }'; }
compare() { # name input
    local k m e
    k=$(instructions "$kilnconv" --fit --sizes "$sizes" "$2" k.ico)
    m=$(instructions "$magick" "$2" -define icon:auto-resize=$reverse m.ico)
    echo "== $1 to sizes $sizes: instructions (callgrind Ir), bytes"
    row "kilnconv --fit" "$k" "$(stat -c %s k.ico)"
    row "convert auto-resize" "$m" "$(stat -c %s m.ico)"
    echo "  kilnconv / convert: $(ratio "$k" "$m")"
    if [[ -n $earlier ]]; then
        e=$(instructions "$earlier" --fit --sizes "$sizes" "$2" e.ico)
        row "earlier kilnconv --fit" "$e" "$(stat -c %s e.ico)"
        echo "  earlier kilnconv / convert: $(ratio "$e" "$m")"
    fi
}

compare "1024 x 1024 PNG (plasma)" plasma.png
compare "4000 x 4000 baseline JPEG" photo.jpg
echo "== pattern.png to an X cursor of sizes 24,32,48,64,96"
for program in "$kilnconv" $earlier; do
    x=$(instructions "$program" --type xcursor --sizes 24,32,48,64,96 "$pattern" x.cursor)
    row "$([[ $program == "$kilnconv" ]] && echo kilnconv || echo earlier kilnconv)" "$x" \
        "$(stat -c %s x.cursor)"
done
