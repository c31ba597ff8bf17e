#!/usr/bin/python3
"""Draws pictures with soft alpha for the tests of alpha (support/soft_alpha.h)
and writes them with Pillow, apart from the program's own writers.

    soft_alpha.py png OUT SIDE [FRAME]
    soft_alpha.py ico OUT FRAME SIDE...

The picture of a side, and of an animation's frame, is drawn from a formula:
a body of opaque colours in which every third pixel is the grey
RGB(197, 197, 197), a shadow of black below alpha 128, an edge of orange
from alpha 128 to 254, and around them alpha 0 over colours that are not black.
`png` writes one RGBA PNG; `ico` an icon of PNG entries, one a side, each
drawn for its size. (Icons of 32-bit bitmap entries are ImageMagick's to
make of these PNGs.)
"""
import sys

from PIL import Image


def pixel(x, y, side, frame):
    u, v = (x + 0.5) / side, (y + 0.5) / side
    shift = frame * 0.08
    if u < 0.55 and v < 0.55 + shift and u + v < 0.95 + shift:
        if (x + y + frame) % 3 == 0:
            return (197, 197, 197, 255)
        return ((40 + 7 * x + 30 * frame) % 256, (60 + 5 * y) % 256, 120, 255)
    if 0.1 < u < 0.7 and 0.1 < v < 0.75 + shift:
        return (0, 0, 0, 30 + (3 * x + 5 * y) % 90)
    if u > 0.7 and v < 0.35:
        return (255, 128, 0, 128 + (x * y + frame) % 127)
    return ((9 * x) % 256, (11 * y) % 256, 77, 0)


def picture(side, frame):
    img = Image.new("RGBA", (side, side))
    img.putdata([pixel(x, y, side, frame) for y in range(side) for x in range(side)])
    return img


def main():
    kind, out = sys.argv[1], sys.argv[2]
    if kind == "png":
        frame = int(sys.argv[4]) if len(sys.argv) > 4 else 0
        picture(int(sys.argv[3]), frame).save(out)
        return
    frame = int(sys.argv[3])
    sides = sorted(int(s) for s in sys.argv[4:])
    images = [picture(side, frame) for side in sides]
    images[-1].save(out, format="ICO", sizes=[(s, s) for s in sides],
                    append_images=images[:-1])


main()
