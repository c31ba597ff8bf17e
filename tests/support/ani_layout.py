#!/usr/bin/python3
"""Reads an animated cursor (.ani) by the published RIFF layout, apart from
the program's own reader, for the writer's tests.

    ani_layout.py FILE OUT_DIR

Prints the top-level chunks in order, the "anih" header, the "rate" and "seq "
values and the frame count, and writes each frame's bytes to OUT_DIR/frame<N>.
Stops with an assertion on anything the layout does not allow: a RIFF size
other than the file's, a chunk past its end, a missing or non-zero pad byte,
a header other than 36 bytes, a frame list with anything but "icon" chunks.
"""
import struct
import sys


def chunks(data, start, end):
    at = start
    while at < end:
        assert end - at >= 8, "a chunk header cut short at byte %d" % at
        cid = data[at:at + 4]
        size = struct.unpack_from("<I", data, at + 4)[0]
        assert at + 8 + size <= end, "chunk %r at byte %d runs past its end" % (cid, at)
        yield cid, data[at + 8:at + 8 + size]
        at += 8 + size
        if size % 2:
            assert at < end and data[at] == 0, "chunk %r has no zero pad byte" % cid
            at += 1
    assert at == end


def main():
    path, out = sys.argv[1:]
    data = open(path, "rb").read()
    assert data[:4] == b"RIFF" and data[8:12] == b"ACON", "not RIFF ACON"
    assert struct.unpack_from("<I", data, 4)[0] == len(data) - 8, "RIFF size"
    ids, lines = [], []
    for cid, body in chunks(data, 12, len(data)):
        ids.append(cid.decode().strip())
        if cid == b"anih":
            assert len(body) == 36, "anih length %d" % len(body)
            size, frames, steps, cx, cy, bits, planes, rate, flags = struct.unpack("<9I", body)
            assert size == 36, "anih size field %d" % size
            lines.append("anih frames %d steps %d size %dx%d bits %d planes %d rate %d flags %d"
                         % (frames, steps, cx, cy, bits, planes, rate, flags))
        elif cid in (b"rate", b"seq "):
            assert len(body) % 4 == 0
            values = struct.unpack("<%dI" % (len(body) // 4), body)
            lines.append(cid.decode().strip() + " " + " ".join(str(v) for v in values))
        elif cid == b"LIST":
            assert body[:4] == b"fram", "LIST of type %r" % body[:4]
            n = 0
            for fid, frame in chunks(body, 4, len(body)):
                assert fid == b"icon", "chunk %r in the frame list" % fid
                with open("%s/frame%d" % (out, n), "wb") as f:
                    f.write(frame)
                n += 1
            lines.append("fram %d" % n)
    print("chunks " + " ".join(ids))
    print("\n".join(lines))


if __name__ == "__main__":
    main()
