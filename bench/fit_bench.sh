#!/usr/bin/env bash
# kilnconv --fit, in one run:
#   1. CPU time (user + system, from the kernel's accounting of each child,
#      median of the runs) of a 1024 x 1024 PNG to a six-size icon set with
#      kilnconv --fit beside ImageMagick's convert with icon:auto-resize;
#   2. peak memory (maximum resident set size, /usr/bin/time -v) of an
#      8000 x 8000 picture of each streamed format fitted to the same sizes
#      (PNG, 32-bit BMP, run-length BMP, JPEG, GIF, interlaced GIF), beside a
#      1024 x 1024 PNG, and of a 4000 x 4000 progressive JPEG, which libjpeg
#      holds whole.
# The PNGs and the BMP are made here (python3 and zlib): colours that vary by
# place and an alpha channel with transparent and partly transparent areas;
# the others by ImageMagick.
# Needs python3, /usr/bin/time and ImageMagick; not part of the tests.
#
#   bench/fit_bench.sh [path/to/kilnconv] [runs]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
kilnconv=$(realpath "${1:-$here/../build/src/kilnconv}")
runs=${2:-15}
# /usr/local/bin may hold a stand-in; the real ImageMagick lives in /usr/bin.
magick=/usr/bin/convert
sizes=16,24,32,48,64,256

for tool in python3 /usr/bin/time "$magick"; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

python3 - <<'PY'
import struct, zlib

def png(path, w, h):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    z = zlib.compressobj(6)
    parts = []
    for y in range(h):
        row = bytearray(1 + 4 * w)  # filter byte 0, then RGBA
        a = 255 if (y // 64) % 4 else 0 if (y // 16) % 2 else 128
        r, g = y * 255 // h, (y * 7) & 255
        row[1::4] = bytes([r]) * w
        row[2::4] = bytes([g]) * w
        row[3::4] = bytes((x * 255 // w) & 255 for x in range(w)) if y == 0 else row0_b
        row[4::4] = bytes([a]) * w
        if y == 0:
            globals()["row0_b"] = bytes(row[3::4])
        parts.append(z.compress(bytes(row)))
    parts.append(z.flush())
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", b"".join(parts)))
        f.write(chunk(b"IEND", b""))

png("in1024.png", 1024, 1024)
png("in8000.png", 8000, 8000)

# 32-bit, bottom-up, partly transparent; written a row at a time.
w = h = 8000
with open("in8000.bmp", "wb") as f:
    size = w * h * 4
    f.write(b"BM" + struct.pack("<IHHI", 54 + size, 0, 0, 54))
    f.write(struct.pack("<IiiHHIIiiII", 40, w, h, 1, 32, 0, size, 0, 0, 0, 0))
    row = bytes(v for x in range(w) for v in ((x * 7) & 255, (x >> 5) & 255, 128, 255 if x % 3 else 100))
    for y in range(h):
        f.write(row)
PY
"$magick" -size 8000x8000 gradient:red-blue -quality 85 in8000.jpg
"$magick" -size 4000x4000 gradient:red-blue -quality 85 -interlace JPEG in4000p.jpg
# Quantising 8000 x 8000 pixels is beyond ImageMagick's default resource
# limits; a small palette picture enlarged keeps its palette.
"$magick" -size 250x250 gradient:red-blue -colors 64 small.gif
"$magick" small.gif -sample 8000x8000 -type palette -compress RLE BMP3:in8000rle.bmp
"$magick" small.gif -sample 8000x8000 in8000.gif
"$magick" small.gif -sample 8000x8000 -interlace GIF in8000i.gif

python3 - "$runs" "$kilnconv" "$magick" "$sizes" <<'PY'
import os, statistics, sys
runs, kilnconv, magick, sizes = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
reverse = ",".join(reversed(sizes.split(",")))
commands = {
    "kilnconv --fit": [kilnconv, "--fit", "--sizes", sizes, "in1024.png", "k.ico"],
    "convert auto-resize": [magick, "in1024.png", "-define", "icon:auto-resize=" + reverse, "m.ico"],
}
quiet = [(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0),
         (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0)]
def cpu(argv):
    pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=quiet)
    _, status, usage = os.wait4(pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{argv[0]} failed")
    return usage.ru_utime + usage.ru_stime
print(f"== 1024 x 1024 PNG to sizes {sizes}: median CPU time over {runs} runs")
medians = {}
for name, argv in commands.items():
    cpu(argv)
    medians[name] = statistics.median(cpu(argv) for _ in range(runs))
    print(f"{name:22} {medians[name] * 1000:8.1f} ms")
ratio = medians["kilnconv --fit"] / medians["convert auto-resize"]
print(f"kilnconv / convert     {ratio:8.3f}")
PY

echo
echo "== Peak memory (maximum resident set size), --fit --sizes $sizes"
for input in in1024.png in8000.png in8000.bmp in8000rle.bmp in8000.jpg in4000p.jpg \
    in8000.gif in8000i.gif; do
    /usr/bin/time -v "$kilnconv" --fit --sizes "$sizes" "$input" out.ico 2>time.txt
    printf '%-12s %s\n' "$input" "$(grep 'Maximum resident' time.txt)"
done
