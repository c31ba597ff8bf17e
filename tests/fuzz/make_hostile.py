#!/usr/bin/env python3
"""Icon and cursor files whose directories amplify: many entries that point at
one large PNG stream, made with zlib alone. They are fuzz seeds
(tests/fuzz/seeds) and the inputs of bench/amplify_bench.sh.

    tests/fuzz/make_hostile.py OUTDIR [--large]

--large adds the 68 KB cursor and the 65,535-entry icon (1 MB), which the
benchmark reads; the seeds keep to the small ones.
"""
import struct
import sys
import zlib
from pathlib import Path


def chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def png(side, colour_type=6, depth=8, cut=0):
    """A solid side x side PNG; colour_type and depth as given (an invalid pair
    is written as asked); cut: bytes left off the end of the image data, so
    that the stream fails only once nearly all of it is inflated."""
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}.get(colour_type, 4)
    row = b"\0" + bytes((side * channels * max(depth, 8) // 8))
    data = zlib.compress(row * side, 9)
    if cut:
        data = data[:-cut]
    out = b"\x89PNG\r\n\x1a\n"
    out += chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, depth, colour_type, 0, 0, 0))
    out += chunk(b"IDAT", data)
    if not cut:
        out += chunk(b"IEND", b"")
    return out


def icon(images, kind=2, refs=None):
    """An icon (kind 1) or cursor (kind 2) file: `images` the data blocks,
    `refs` the block each directory entry points at (every block once when
    not given)."""
    refs = list(range(len(images))) if refs is None else refs
    head = 6 + 16 * len(refs)
    offsets, at = [], head
    for block in images:
        offsets.append(at)
        at += len(block)
    out = struct.pack("<HHH", 0, kind, len(refs))
    for r in refs:
        out += struct.pack("<BBBBHHII", 0, 0, 0, 0, 1, 1, len(images[r]), offsets[r])
    return out + b"".join(images)


def shared(file_bytes, block, kind=2, first=None):
    """As many entries as fit in file_bytes, all pointing at `block` (after an
    optional block of their own for entry 1)."""
    blocks = [block] if first is None else [first, block]
    fixed = 6 + sum(len(b) for b in blocks)
    count = min(65535, max(1, (file_bytes - fixed) // 16))
    refs = [0] * count if first is None else [0] + [1] * (count - 1)
    return icon(blocks, kind, refs)


def riff_chunk(kind, data):
    return kind + struct.pack("<I", len(data)) + data + (b"\0" if len(data) % 2 else b"")


def ani(frames, rate=6):
    anih = struct.pack("<9I", 36, len(frames), len(frames), 0, 0, 0, 0, rate, 1)
    fram = b"fram" + b"".join(riff_chunk(b"icon", f) for f in frames)
    body = b"ACON" + riff_chunk(b"anih", anih) + riff_chunk(b"LIST", fram)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def every_size_cursor():
    return icon([png(n) for n in range(1, 257)], kind=2)


def files(large):
    big = png(1024)
    out = {
        # Entries all at one 1024 x 1024 stream.
        "amplify_8k.cur": shared(8 * 1024, big),
        # The same in one frame of an animated cursor.
        "amplify_5k.ani": ani([shared(5 * 1024 - 80, big)]),
        # Every size from 1 to 256 in each frame.
        "every_size.ani": ani([every_size_cursor()] * (20 if large else 2)),
        # A shared stream that fails only at its end.
        "fails_at_end_20k.ico": shared(20 * 1024, png(1024, cut=8), kind=1),
        # Entry 1, nearest to 32 x 32, of an invalid colour type; the others at a stream that
        # fails at its end.
        "bad_colour_type.ani": ani([shared(5366 - 80, png(1024, cut=8),
                                           first=png(1, colour_type=5))]),
    }
    if large:
        out["amplify_68k.cur"] = shared(68 * 1024, big)
        out["entries_65535.ico"] = shared(6 + 16 * 65535 + len(big), png(1024, cut=8), kind=1)
    return out


def main():
    outdir = Path(sys.argv[1])
    outdir.mkdir(parents=True, exist_ok=True)
    for name, data in files("--large" in sys.argv[2:]).items():
        (outdir / name).write_bytes(data)


if __name__ == "__main__":
    main()
