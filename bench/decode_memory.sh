#!/usr/bin/env bash
# Peak resident memory and time of whole kilnconv runs on pictures of 32 x 32,
# 1,000 x 1,000 and 8,000 x 8,000 pixels in each format the decoders read.
# Only the top-left 32 x 32 pixels are ever used, so the peak should stay
# level as the pictures grow.
#
#   bench/decode_memory.sh [BUILD_DIR]      (default: build)
#
# Needs python3-pil (Pillow) to make the pictures and /usr/bin/time.
set -euo pipefail
cd "$(dirname "$(realpath "$0")")/.."
build=${1:-build}
conv=$build/src/kilnconv
[ -x "$conv" ] || { echo "no $conv: build kilnconv first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

/usr/bin/python3 - "$work" <<'EOF'
import struct
import sys
import zlib
from PIL import Image, ImageDraw


def interlaced_grey_png(path, side):
    """Pillow writes no interlaced PNG: an 8-bit grey one with Adam7 passes,
    bands and a diagonal like the others."""
    base = bytearray(255 for _ in range(side))
    for k in range(0, side, 64):
        base[k:k + 32] = bytes(80 for _ in range(len(base[k:k + 32])))
    passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4),
              (1, 0, 2, 2), (0, 1, 1, 2)]
    raw = bytearray()
    for x0, y0, dx, dy in passes:
        if x0 >= side:
            continue
        for y in range(y0, side, dy):
            row = bytearray(base)
            row[y] = 0
            raw += b"\0" + row[x0::dx]
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data)))
    ihdr = struct.pack(">IIBBBBB", side, side, 8, 0, 0, 0, 1)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) +
                chunk(b"IDAT", zlib.compress(bytes(raw), 6)) + chunk(b"IEND", b""))


out = sys.argv[1]
for side in (32, 1000, 8000):
    interlaced_grey_png(f"{out}/png-interlaced_{side}.png", side)
    # Bands and a diagonal: compresses like a drawing, not like noise.
    img = Image.new("RGB", (side, side), (255, 255, 255))
    d = ImageDraw.Draw(img)
    for k in range(0, side, 64):
        d.rectangle([k, 0, k + 31, side], fill=(200, 40, 40))
    d.line([0, 0, side, side], fill=(0, 0, 255), width=3)
    img.save(f"{out}/png_{side}.png", optimize=False)
    img.save(f"{out}/jpeg_{side}.jpg", quality=90)
    img.save(f"{out}/jpeg-progressive_{side}.jpg", quality=90, progressive=True)
    img.convert("P", palette=Image.ADAPTIVE, colors=16).save(f"{out}/gif_{side}.gif")
    img.save(f"{out}/bmp_{side}.bmp")
EOF

printf '%-18s %6s %12s %14s %10s %9s\n' format side "file bytes" "peak RSS (KB)" "wall (s)" "user (s)"
for f in "$work"/*_32.* "$work"/*_1000.* "$work"/*_8000.*; do
    name=$(basename "$f")
    format=${name%_*}
    side=${name#*_}
    side=${side%.*}
    stats=$(/usr/bin/time -f "%M %e %U" "$conv" "$f" "$work/out.ico" 2>&1 >/dev/null | tail -1)
    read -r rss wall user <<<"$stats"
    printf '%-18s %6s %12s %14s %10s %9s\n' "$format" "$side" "$(stat -c %s "$f")" "$rss" "$wall" "$user"
done | sort -k1,1 -k2,2n
