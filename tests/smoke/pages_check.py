#!/usr/bin/env python3
"""The pages test's pictures and checks, independent of the editor's code.

  pages_check.py make DIR          writes p16.png, p32.png and p48.png
  pages_check.py view SHOT.png     prints "x y z": the zoomed view's top left
                                   in the shot and its pixels a cell
  pages_check.py check SAVED.ico DIR [KILNCONV24.png]
      checks the saved icon as Pillow reads it: the 16 and the 32 as opened
      with the cells the test drew black, the 48 as opened, and the 24 that
      follows the 32 changed with it (its black pixels where the 32's line
      falls at 24); with KILNCONV24.png, the 24 equals kilnconv's 24 of the
      saved 32 as well
"""
import sys

from PIL import Image

GRID = (64, 64, 0)
BLACK = (0, 0, 0, 255)
DRAWN16 = [(2, 3), (9, 12)]
DRAWN32 = [(c, 8) for c in range(8, 16)]


def colour(side, c, r):
    # Opaque, never black nor the editor's transparent grey.
    if side == 16:
        return (40 + 8 * c, 120, 60 + 8 * r, 255)
    if side == 32:
        return (7 * c + 3, 5 * r + 11, 200 - c - r, 255)
    return (5 * c + 1, 200, 5 * r + 1, 255)


def pattern(side):
    img = Image.new("RGBA", (side, side))
    for r in range(side):
        for c in range(side):
            img.putpixel((c, r), colour(side, c, r))
    return img


def find_view(shot):
    """The top left of the first grid line of 100 pixels or more, and the
    distance to the next grid line along the row below it."""
    px = shot.load()
    for y in range(shot.height - 1):
        run = 0
        for x in range(shot.width):
            run = run + 1 if px[x, y][:3] == GRID else 0
            if run == 100:
                x0 = x - 99
                for x1 in range(x0 + 1, shot.width):
                    if px[x1, y + 1][:3] == GRID:
                        return x0, y, x1 - x0
    return None


def page(icon, side):
    icon.size = (side, side)
    icon.load()
    return icon.convert("RGBA")


def check(saved, folder, kilnconv24=None):
    icon = Image.open(saved)
    sizes = sorted(s[0] for s in icon.info["sizes"])
    problems = []
    if sizes != [16, 24, 32, 48]:
        return [f"sizes {sizes}, not [16, 24, 32, 48]"]
    for side, drawn in ((16, DRAWN16), (32, DRAWN32), (48, [])):
        got = page(Image.open(saved), side)
        for r in range(side):
            for c in range(side):
                want = BLACK if (c, r) in drawn else colour(side, c, r)
                if got.getpixel((c, r)) != want:
                    problems.append(f"{side} page ({c}, {r}): {got.getpixel((c, r))}, not {want}")
                    break
    p24 = page(Image.open(saved), 24)
    black = sorted((c, r) for r in range(24) for c in range(24) if p24.getpixel((c, r)) == BLACK)
    # The 32's line, row 8 from column 8 to 15, is row 6 from 6 to 11 at 24.
    if not black:
        problems.append("the 24 page did not change with the 32: no black pixel")
    elif any(not (5 <= c <= 12 and 5 <= r <= 7) for c, r in black):
        problems.append(f"the 24 page has black pixels away from the line: {black}")
    elif len({c for c, _ in black}) < 6:
        problems.append(f"the 24 page lost part of the line: {black}")
    if kilnconv24:
        want = Image.open(kilnconv24).convert("RGBA")
        diff = [(c, r) for r in range(24) for c in range(24)
                if want.getpixel((c, r)) != p24.getpixel((c, r))]
        if diff:
            problems.append(f"the 24 page differs from kilnconv's 24 of the 32 at {diff[:5]}")
    return problems


def main():
    mode = sys.argv[1]
    if mode == "make":
        for side in (16, 32, 48):
            pattern(side).save(f"{sys.argv[2]}/p{side}.png")
    elif mode == "view":
        found = find_view(Image.open(sys.argv[2]).convert("RGB"))
        if found is None:
            sys.exit("no zoomed view in the shot")
        print(*found)
    elif mode == "check":
        problems = check(sys.argv[2], sys.argv[3], sys.argv[4] if len(sys.argv) > 4 else None)
        for p in problems:
            print(p)
        sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
