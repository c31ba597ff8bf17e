#!/usr/bin/env bash
# Instructions executed in user space (callgrind's Ir: every instruction of the
# process, the dynamic loader's and the C library's included), which unlike
# time stay the same from run to run:
#   1. one 32 x 32 PNG to .ico with kilnconv, icotool -c, and /bin/true (what
#      starting any dynamic program costs here); kilnconv also on the same
#      picture as 8-bit RGB (made here with python3 and zlib, every row
#      Paeth-filtered), and, when given, an earlier kilnconv on both;
#   2. kilnconv's batch mode, per icon: a batch of 100 divided by 100, and
#      the cost of one more input, (batch of 100 - batch of 1) / 99.
# Needs valgrind and icoutils; not part of the tests. Figures: bench/README.md.
#
#   bench/kilnconv_callgrind.sh [path/to/kilnconv [path/to/an/earlier/kilnconv]]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
kilnconv=$(realpath "${1:-$here/../build/src/kilnconv}")
earlier=${2:+$(realpath "$2")}
input=$here/../tests/data/valid/pattern.png # 32 x 32, 8-bit RGBA

for tool in valgrind icotool python3; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$input" "$work/in.png"
cd "$work"
python3 - <<'PY'
import struct, zlib

def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c

w = h = 32
rows = [bytes(((x * 7 + y * 3) & 255, (x ^ y) * 8 & 255, (x + 2 * y) * 4 & 255)[i]
              for x in range(w) for i in range(3)) for y in range(h)]
data = b""
for y, row in enumerate(rows):
    above = rows[y - 1] if y else bytes(len(row))
    out = bytes((row[i] - paeth(row[i - 3] if i >= 3 else 0, above[i],
                                above[i - 3] if i >= 3 else 0)) & 255 for i in range(len(row)))
    data += b"\x04" + out
with open("rgb.png", "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)))
    f.write(chunk(b"IDAT", zlib.compress(data, 9)) + chunk(b"IEND", b""))
PY
mkdir batch
for i in $(seq -w 1 100); do cp in.png "batch/p$i.png"; done

# The Ir total of one run of the command; the command must succeed.
instructions() {
    local log
    log=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1) ||
        { echo "$log" >&2; echo "failed: $*" >&2; exit 1; }
    sed -n 's/^==[0-9]*== Collected : \([0-9]*\)$/\1/p' <<<"$log"
}

# Each batch writes into an empty folder.
batch() {
    rm -rf out && mkdir out
    instructions "$kilnconv" --type ico24 --out-dir out "$@"
}

single=$(instructions "$kilnconv" in.png k.ico)
rgb=$(instructions "$kilnconv" rgb.png r.ico)
icotool=$(instructions "$(command -v icotool)" -c -o i.ico in.png)
true_=$(instructions /bin/true)
batch1=$(batch batch/p001.png)
batch100=$(batch batch/*.png)
test "$(ls out | wc -l)" -eq 100 || { echo "the batch wrote $(ls out | wc -l) files" >&2; exit 1; }

row() { printf '  %-38s %12s\n' "$1" "$2"; }
echo "== Instructions (callgrind Ir), one 32 x 32 PNG to .ico"
row "kilnconv" "$single"
row "kilnconv, the RGB picture" "$rgb"
if [[ -n $earlier ]]; then
    row "earlier kilnconv" "$(instructions "$earlier" in.png e.ico)"
    row "earlier kilnconv, the RGB picture" "$(instructions "$earlier" rgb.png e.ico)"
fi
row "icotool -c" "$icotool"
row "/bin/true" "$true_"
row "kilnconv batch of 100, per icon" "$((batch100 / 100))"
row "kilnconv batch, one more icon" "$(((batch100 - batch1) / 99))"
echo "  kilnconv / icotool: $(awk -v k="$single" -v i="$icotool" 'BEGIN { printf "%.2f", k / i }')" \
    "(goal: at most 0.50)"
