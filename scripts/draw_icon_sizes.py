#!/usr/bin/python3
"""Draws the program's icon at the sizes other than 32 x 32.

The 32 x 32 icon is drawn in Pixelkiln itself (src/resources/icons/
draw_program_icon.cpp). This script draws the same motif, a brick kiln on a
stone plinth firing pixels out of its chimney, for each other size: the small
ones pixel by pixel with fewer details, the large ones smoothed and with every
brick drawn. Coordinates below are in units of the 32 x 32 icon.

    scripts/draw_icon_sizes.py [FOLDER]

writes FOLDER/<n>x<n>/apps/pixelkiln.png (FOLDER defaults to the hicolor tree
in src/resources/icons). Needs Pillow (Debian: python3-pil).
"""
import os
import sys

from PIL import Image, ImageDraw

SIZES = (16, 24, 48, 64, 128, 256)

BRICK_DARK = (104, 36, 22)
BRICK = (200, 86, 44)
BRICK_LIGHT = (232, 132, 80)
MORTAR = (150, 56, 30)
STONE = (84, 74, 70)
STONE_LIGHT = (128, 116, 110)
FIRE_DARK = (48, 18, 12)
FIRE_ORANGE = (255, 136, 24)
FIRE_YELLOW = (255, 228, 88)
RED = (232, 48, 48)
BLUE = (56, 120, 232)
GREEN = (64, 184, 80)

DOME = (3.5, 11.5, 29.5, 43.5)  # the ellipse's box; its lower part is hidden
ARCH = (10.5, 21.5, 22.5, 34.5)


class Canvas:
    """Draws in icon units on an image `scale` pixels a unit."""

    def __init__(self, size, supersample):
        self.scale = size * supersample / 32
        self.image = Image.new("RGBA", (round(32 * self.scale),) * 2, (0, 0, 0, 0))
        self.draw = ImageDraw.Draw(self.image)

    def box(self, b):
        s = self.scale
        return [round(b[0] * s), round(b[1] * s), round(b[2] * s) - 1, round(b[3] * s) - 1]

    def rect(self, b, fill, outline=None, width=0):
        self.draw.rectangle(self.box(b), fill=fill, outline=outline, width=width)

    def ellipse(self, b, fill, outline=None, width=0):
        self.draw.ellipse(self.box(b), fill=fill, outline=outline, width=width)

    def line_width(self, units=1.0):
        return max(1, round(units * self.scale))


def dome_mask(c):
    mask = Image.new("L", c.image.size, 0)
    ImageDraw.Draw(mask).ellipse(c.box(DOME), fill=255)
    return mask


def draw_bricks(c, courses, joints):
    """Mortar lines across the dome at each course; `joints` staggers bricks."""
    layer = Image.new("RGBA", c.image.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    w = c.line_width(0.9 if c.scale > 3 else 1)
    top, bottom = 12.0, 28.0
    step = (bottom - top) / courses
    for i in range(1, courses + 1):
        y = top + i * step
        d.line([(0, round(y * c.scale)), (layer.width, round(y * c.scale))], fill=MORTAR, width=w)
        if joints:
            brick = step * 2.0
            x = 4.0 + (brick / 2 if i % 2 else 0)
            while x < 29:
                y0, y1 = round((y - step) * c.scale), round(y * c.scale)
                d.line([(round(x * c.scale), y0), (round(x * c.scale), y1)], fill=MORTAR, width=w)
                x += brick
    c.image.paste(layer, (0, 0), Image.composite(layer, Image.new("RGBA", layer.size), dome_mask(c)))


# The 16 x 16 icon, pixel by pixel: at this size a drawn shape blurs into
# mud, so each pixel is chosen.
PIXELS_16 = [
    ".........b...r..",
    "...........y...g",
    ".........KKKK...",
    "..........KCK...",
    "..........KCK...",
    ".....KKKKKKCK...",
    "....KLLBMBBKK...",
    "...KLBBBMBBBK...",
    "..KMMMMMMMMMMK..",
    "..KBBMFFFFBMBK..",
    ".KBBBFFOOFFMBBK.",
    ".KMMMFOYYOFMMMK.",
    ".KBMBFOYYOFBMBK.",
    "TTTTTTTTTTTTTTTT",
    "SSSSSSSSSSSSSSSS",
    "SSSSSSSSSSSSSSSS",
]
KEY_16 = {"K": BRICK_DARK, "B": BRICK, "C": BRICK, "L": BRICK_LIGHT, "M": MORTAR, "S": STONE,
          "T": STONE_LIGHT, "F": FIRE_DARK, "O": FIRE_ORANGE, "Y": FIRE_YELLOW, "r": RED,
          "b": BLUE, "g": GREEN, "y": FIRE_YELLOW}


def draw_pixels(rows, key):
    image = Image.new("RGBA", (len(rows[0]), len(rows)), (0, 0, 0, 0))
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch != ".":
                image.putpixel((x, y), key[ch] + (255,))
    return image


def draw_kiln(size):
    if size == 16:
        return draw_pixels(PIXELS_16, KEY_16)
    large = size >= 128
    c = Canvas(size, 4 if large else 1)
    outline = c.line_width(0.8 if large else 1)

    # The chimney behind the dome.
    c.rect((20, 5, 24, 15), BRICK, BRICK_DARK, outline)
    c.rect((19, 4, 25, 6), BRICK_DARK)

    # The dome with its courses of bricks and a highlight on the upper left.
    c.ellipse(DOME, BRICK)
    if size <= 32:
        draw_bricks(c, 3, size > 24)
    elif size <= 64:
        draw_bricks(c, 4, True)
    else:
        draw_bricks(c, 6, True)
    light = Image.new("RGBA", c.image.size, (0, 0, 0, 0))
    ImageDraw.Draw(light).ellipse(c.box((7.5, 13.5, 17.5, 22.5)), outline=BRICK_LIGHT,
                                  width=c.line_width(1.2))
    keep = Image.new("L", c.image.size, 0)
    ImageDraw.Draw(keep).rectangle(c.box((6, 13, 13, 19)), fill=255)
    light.putalpha(Image.composite(light.getchannel("A"), keep, keep))
    c.image.alpha_composite(light)
    c.ellipse(DOME, None, BRICK_DARK, outline)

    # The fire in its arch: rings from dark to bright.
    c.ellipse(ARCH, FIRE_DARK)
    if large:
        rings = [(4.2, 5.2, FIRE_ORANGE), (3.1, 4.1, (255, 176, 40)), (2.0, 3.0, FIRE_YELLOW),
                 (1.0, 1.8, (255, 246, 190))]
    else:
        rings = [(4, 5, FIRE_ORANGE), (2, 3, FIRE_YELLOW)]
    for rx, ry, colour in rings:
        c.ellipse((16.5 - rx, 28.5 - ry, 16.5 + rx, 28.5 + ry), colour)

    # The plinth, lit along its top.
    c.rect((2, 28, 30, 32), STONE)
    c.rect((2, 28, 30, 29), STONE_LIGHT)
    if large:
        for x in (9, 16, 23):
            c.rect((x, 29.5, x + 0.4, 32), (70, 62, 58))

    # Pixels rising from the chimney, each a whole number of pixels.
    for x, y, units, colour in [(18, 0, 2, BLUE), (24, 1, 2, RED), (27, 3, 2, GREEN),
                                (22, 2, 1, FIRE_YELLOW)]:
        side = max(1, round(units * c.scale))
        left, top = round(x * c.scale), round(y * c.scale)
        c.draw.rectangle([left, top, left + side - 1, top + side - 1], fill=colour)

    if large:
        return c.image.resize((size, size), Image.LANCZOS)
    return c.image


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        here, "..", "src", "resources", "icons", "hicolor")
    for size in SIZES:
        target = os.path.join(folder, f"{size}x{size}", "apps")
        os.makedirs(target, exist_ok=True)
        draw_kiln(size).save(os.path.join(target, "pixelkiln.png"), optimize=True)


if __name__ == "__main__":
    main()
