#!/usr/bin/python3
"""Makes the picture fixtures of tests/data/valid with independent tools.

Run from this folder with Debian's python3-pil and imagemagick installed:
    /usr/bin/python3 make_fixtures.py
Every fixture shows the same 32 x 32 pattern (see pattern()), so the tests can
check exact pixels: red, blue, white and transparent quadrants and a black
diagonal in the red one. Larger and smaller pictures repeat it as noted.
"""
import struct
import subprocess
from PIL import Image

RED, BLUE, WHITE, BLACK = (255, 0, 0, 255), (0, 0, 255, 255), (255, 255, 255, 255), (0, 0, 0, 255)
CLEAR = (0, 0, 0, 0)
MAGICK = "/usr/bin/convert-im6.q16"


def pattern(w=32, h=32):
    """Quadrants of 16 x 16 repeated: red (with a black diagonal), blue / white, transparent."""
    img = Image.new("RGBA", (w, h))
    for y in range(h):
        for x in range(w):
            qx, qy = (x // 16) % 2, (y // 16) % 2
            if qx == 0 and qy == 0:
                c = BLACK if x % 16 == y % 16 else RED
            elif qx == 1 and qy == 0:
                c = BLUE
            elif qx == 0:
                c = WHITE
            else:
                c = CLEAR
            img.putpixel((x, y), c)
    return img


def opaque(img):
    """The pattern on white, for formats without transparency."""
    back = Image.new("RGBA", img.size, WHITE)
    return Image.alpha_composite(back, img).convert("RGB")


def main():
    p = pattern()
    p.save("valid/pattern.png")
    opaque(p).save("valid/pattern.bmp")
    opaque(pattern(100, 80)).save("valid/pattern_100x80.bmp")
    opaque(pattern(16, 16)).save("valid/pattern_16x16.bmp")
    opaque(pattern(100, 20)).save("valid/pattern_100x20.bmp")
    opaque(p).save("valid/pattern.jpg", quality=95)
    p.save("valid/pattern.gif")
    # A .png under a .bmp name: the loader goes by content.
    p.save("valid/png_named.bmp", format="PNG")
    # Pillow writes PNG-compressed entries, here 16 and 32 pixels square.
    p.save("valid/pillow_png_entries.ico", sizes=[(16, 16), (32, 32)])
    # ImageMagick writes bitmap entries: 32 bits with alpha and an AND mask, and
    # palette images at 8 bits when asked for few colours.
    subprocess.run([MAGICK, "valid/pattern.png", "valid/magick_32bit.ico"], check=True)
    subprocess.run([MAGICK, "valid/pattern.png", "-type", "Palette", "valid/magick_palette.ico"],
                   check=True)
    subprocess.run([MAGICK, "valid/pattern.png", "-define", "icon:auto-resize=48,32,16",
                    "valid/magick_three_sizes.ico"], check=True)

    make_invalid()


def patched(src, dst, changes):
    """Copies src to dst with (offset, struct format, value) changes applied."""
    data = bytearray(open(src, "rb").read())
    for offset, fmt, value in changes:
        struct.pack_into(fmt, data, offset, value)
    open(dst, "wb").write(bytes(data))


def make_invalid():
    data = open("valid/magick_32bit.ico", "rb").read()
    open("invalid/truncated_mask.ico", "wb").write(data[:4200])
    open("invalid/zero_images.ico", "wb").write(struct.pack("<HHH", 0, 1, 0))
    open("invalid/not_a_picture.ico", "wb").write(b"This is plain text, not an icon.\n")
    # Second entry (the 32 x 32 PNG) declared at half its length.
    entry2_size = struct.unpack_from("<I", open("valid/pillow_png_entries.ico", "rb").read(), 6 + 16 + 8)[0]
    patched("valid/pillow_png_entries.ico", "invalid/png_entry_short.ico",
            [(6 + 16 + 8, "<I", entry2_size // 2)])
    patched("valid/magick_palette.ico", "invalid/offset_overflow.ico", [(18, "<I", 0xFFFFFFF0)])
    patched("valid/magick_palette.ico", "invalid/huge_width.ico", [(26, "<i", 0x7FFFFFFF)])
    patched("valid/magick_palette.ico", "invalid/colours_used_too_many.ico", [(54, "<I", 17)])


if __name__ == "__main__":
    main()
