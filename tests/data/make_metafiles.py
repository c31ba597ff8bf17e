#!/usr/bin/env python3
"""Writes the metafile fixtures record by record (no drawing program involved).

Every valid file shows the same layout in its top-left 32 x 32 pixels:
16 x 16 quadrants, red at the top left, white at the top right, black at the
bottom left, and nothing drawn at the bottom right. Run from any folder.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

META_EOF = 0x0000
META_SETMAPMODE = 0x0103
META_SELECTOBJECT = 0x012D
META_SETWINDOWORG = 0x020B
META_SETWINDOWEXT = 0x020C
META_CREATEPENINDIRECT = 0x02FA
META_CREATEBRUSHINDIRECT = 0x02FC
META_ELLIPSE = 0x0418
META_RECTANGLE = 0x041B
MM_ANISOTROPIC = 8


def record(function, *params):
    return struct.pack('<IH', 3 + len(params), function) + b''.join(
        struct.pack('<H', p & 0xFFFF) for p in params)


def brush(r, g, b):
    colour = r | g << 8 | b << 16
    return record(META_CREATEBRUSHINDIRECT, 0, colour & 0xFFFF, colour >> 16, 0)


def pen(style, width, r, g, b):
    colour = r | g << 8 | b << 16
    return record(META_CREATEPENINDIRECT, style, width, 0, colour & 0xFFFF, colour >> 16)


NULL_PEN = pen(5, 0, 0, 0, 0)


def rectangle(left, top, right, bottom):
    return record(META_RECTANGLE, bottom, right, top, left)


def ellipse(left, top, right, bottom):
    return record(META_ELLIPSE, bottom, right, top, left)


def window(left, top, width, height):
    return [record(META_SETMAPMODE, MM_ANISOTROPIC), record(META_SETWINDOWORG, top, left),
            record(META_SETWINDOWEXT, height, width)]


def metafile(records, objects, placeable=None):
    body = b''.join(records) + record(META_EOF)
    largest = max(len(r) // 2 for r in records + [record(META_EOF)])
    data = struct.pack('<HHHIHIH', 1, 9, 0x0300, 9 + len(body) // 2, objects, largest, 0) + body
    if placeable is not None:
        data = placeable_header(*placeable) + data
    return data


def placeable_header(left, top, right, bottom, per_inch, checksum_error=0):
    words = struct.pack('<IHhhhhHI', 0x9AC6CDD7, 0, left, top, right, bottom, per_inch, 0)
    checksum = 0
    for i in range(10):
        checksum ^= struct.unpack_from('<H', words, 2 * i)[0]
    return words + struct.pack('<H', checksum ^ checksum_error)


def quadrants(left, top, unit):
    """The three drawn quadrants, `unit` logical units to the pixel."""
    q = 16 * unit
    return [brush(255, 0, 0), brush(255, 255, 255), brush(0, 0, 0), NULL_PEN,
            record(META_SELECTOBJECT, 3),
            record(META_SELECTOBJECT, 0), rectangle(left, top, left + q, top + q),
            record(META_SELECTOBJECT, 1), rectangle(left + q, top, left + 2 * q, top + q),
            record(META_SELECTOBJECT, 2), rectangle(left, top + q, left + q, top + 2 * q)]


def write(folder, name, data):
    with open(os.path.join(HERE, folder, name), 'wb') as f:
        f.write(data)


# 1440 units an inch, 15 to the pixel; the frame starts away from 0, 0.
PLACEABLE_FRAME = (720, 1440, 720 + 96 * 15, 1440 + 64 * 15, 1440)
placeable = metafile(window(720, 1440, 96 * 15, 64 * 15) + quadrants(720, 1440, 15), 4,
                     PLACEABLE_FRAME)
write('valid', 'quadrants_placeable.wmf', placeable)

# No placeable header: the window extent gives 40 x 24 pixels.
write('valid', 'quadrants_window.wmf',
      metafile(window(-8, -8, 40, 24) + quadrants(-8, -8, 1), 4))

# No extent at all: one unit to the pixel, 32 x 32.
write('valid', 'quadrants_no_extent.wmf', metafile(quadrants(0, 0, 1), 4))

# A green ellipse with a blue outline 3 units wide inside a 40 x 40 window.
write('valid', 'ellipse.wmf',
      metafile(window(0, 0, 40, 40) +
               [brush(0, 255, 0), pen(0, 3, 0, 0, 255), record(META_SELECTOBJECT, 0),
                record(META_SELECTOBJECT, 1), ellipse(4, 4, 36, 28)], 2))

# A frame far larger than the kept corner: 2 units an inch gives 4800 x 1440.
write('valid', 'large_frame.wmf',
      metafile(window(0, 0, 100, 30) + quadrants(0, 0, 1), 4, (0, 0, 100, 30, 2)))

write('invalid', 'bad_checksum.wmf', placeable_header(*PLACEABLE_FRAME, checksum_error=1) +
      placeable[22:])
write('invalid', 'zero_units.wmf',
      placeable_header(*PLACEABLE_FRAME[:4], 0) + placeable[22:])
write('invalid', 'empty_frame.wmf', placeable_header(720, 1440, 720, 2400, 1440) + placeable[22:])
write('invalid', 'huge_frame.wmf', placeable_header(-32768, 0, 32767, 100, 96) + placeable[22:])
write('invalid', 'cut_in_record.wmf', placeable[:len(placeable) - 30])
hostile = bytearray(placeable)
# The first record after both headers claims 0x7FFFFFFF words.
struct.pack_into('<I', hostile, 22 + 18, 0x7FFFFFFF)
write('invalid', 'record_too_long.wmf', bytes(hostile))
