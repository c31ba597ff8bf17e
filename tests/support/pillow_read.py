#!/usr/bin/python3
"""Reads a picture with Pillow, apart from the program's own readers, for the
tests that compare with an independent reader (support/pillow.h).

    pillow_read.py FILE [SIZE]

Prints one line "FORMAT MODE WIDTH HEIGHT": the format Pillow took the file
for and the image's mode as the file holds it. Then writes the image's
pixels as R, G, B, A bytes, row by row from the top. With SIZE, the image is
the SIZE x SIZE one of an icon file (Pillow's ico.getimage) rather than the
one Pillow picks itself.
"""
import sys
import warnings

from PIL import Image

# Files with an odd directory make Pillow warn; what it reads is the answer.
warnings.simplefilter("ignore")

image = Image.open(sys.argv[1])
file_format = image.format
if len(sys.argv) > 2:
    size = int(sys.argv[2])
    image = image.ico.getimage((size, size))
print(file_format, image.mode, image.size[0], image.size[1], flush=True)
sys.stdout.buffer.write(image.convert("RGBA").tobytes())
