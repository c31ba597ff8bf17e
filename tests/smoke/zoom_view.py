#!/usr/bin/env python3
"""Checks a screenshot of the editor's window against the zoomed view worked
out from the image alone: at z pixels a cell, a grid line of RGB(64, 64, 0) on
every multiple of z and each cell a whole z - 1 square of its pixel's colour.

  zoom_view.py make PATTERN.bmp           writes the 32 x 32 test picture
  zoom_view.py find SHOT.png PATTERN z    prints "x y", where the view lies
  zoom_view.py check SHOT.png PATTERN z x y [c r R G B]
      checks the whole view at (x, y); with c r R G B, cell (c, r) painted
"""
import sys

from PIL import Image

GRID = (64, 64, 0)


def pattern_colour(c, r):
    return (7 * c + 3, 5 * r + 11, 200 - c - r)


def expected(pattern, z, x, y):
    if x % z == 0 or y % z == 0:
        return GRID
    return pattern.getpixel((x // z, y // z))


def differences(shot, pattern, z, ox, oy, limit=5):
    extent = 32 * z + 1
    if ox + extent > shot.width or oy + extent > shot.height:
        return ["the view would run off the shot"]
    out = []
    for y in range(extent):
        for x in range(extent):
            got = shot.getpixel((ox + x, oy + y))[:3]
            want = expected(pattern, z, x, y)
            if got != want:
                out.append(f"view pixel ({x}, {y}): {got}, not {want}")
                if len(out) >= limit:
                    return out
    return out


def main():
    mode = sys.argv[1]
    if mode == "make":
        img = Image.new("RGB", (32, 32))
        for r in range(32):
            for c in range(32):
                img.putpixel((c, r), pattern_colour(c, r))
        img.save(sys.argv[2])
        return 0
    shot = Image.open(sys.argv[2]).convert("RGB")
    pattern = Image.open(sys.argv[3]).convert("RGB")
    z = int(sys.argv[4])
    if mode == "find":
        # The view's first cell: a grid corner with the first pixel's colour
        # inside it and the second cell's beside it.
        first, second = pattern.getpixel((0, 0)), pattern.getpixel((1, 1))
        for oy in range(shot.height - z - 1):
            for ox in range(shot.width - z - 1):
                if (shot.getpixel((ox + 1, oy + 1))[:3] == first
                        and shot.getpixel((ox, oy))[:3] == GRID
                        and shot.getpixel((ox + z + 1, oy + z + 1))[:3] == second
                        and not differences(shot, pattern, z, ox, oy, 1)):
                    print(ox, oy)
                    return 0
        print("no view at", z, "pixels a cell", file=sys.stderr)
        return 1
    ox, oy = int(sys.argv[5]), int(sys.argv[6])
    if len(sys.argv) > 7:
        c, r, red, green, blue = map(int, sys.argv[7:12])
        pattern.putpixel((c, r), (red, green, blue))
    found = differences(shot, pattern, z, ox, oy)
    if found:
        print("\n".join(found), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
