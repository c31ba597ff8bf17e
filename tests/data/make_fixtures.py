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
import zlib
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
    make_bmp_variants()
    make_png_variants()
    make_jpeg_variants()
    make_gif_variants()
    make_icon_tolerance()
    make_invalid_pictures()
    make_animated_cursors()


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
    # Second entry (the 32 x 32 PNG) declared at half its length: the 16 x 16
    # one is shown in its place. With both halved nothing is left to show.
    entries = open("valid/pillow_png_entries.ico", "rb").read()
    entry1_size = struct.unpack_from("<I", entries, 6 + 8)[0]
    entry2_size = struct.unpack_from("<I", entries, 6 + 16 + 8)[0]
    patched("valid/pillow_png_entries.ico", "valid/png_entry_short.ico",
            [(6 + 16 + 8, "<I", entry2_size // 2)])
    patched("valid/pillow_png_entries.ico", "invalid/png_entries_short.ico",
            [(6 + 8, "<I", entry1_size // 2), (6 + 16 + 8, "<I", entry2_size // 2)])
    patched("valid/magick_palette.ico", "invalid/offset_overflow.ico", [(18, "<I", 0xFFFFFFF0)])
    patched("valid/magick_palette.ico", "invalid/huge_width.ico", [(26, "<i", 0x7FFFFFFF)])
    patched("valid/magick_palette.ico", "invalid/colours_used_too_many.ico", [(54, "<I", 17)])


def duo(w=32, h=32):
    """Two colours for the 1-bit bitmap: blue where the pattern is blue or black, red elsewhere."""
    img = Image.new("RGB", (w, h))
    p = pattern(w, h)
    for y in range(h):
        for x in range(w):
            c = p.getpixel((x, y))
            img.putpixel((x, y), (0, 0, 255) if c in (BLUE, BLACK) else (255, 0, 0))
    return img


def greys(w=32, h=32):
    """Grey quadrants: 64 with a black diagonal, 128 / 255, 192."""
    img = Image.new("L", (w, h))
    for y in range(h):
        for x in range(w):
            qx, qy = (x // 16) % 2, (y // 16) % 2
            if qx == 0 and qy == 0:
                v = 0 if x % 16 == y % 16 else 64
            elif qy == 0:
                v = 128
            else:
                v = 255 if qx == 0 else 192
            img.putpixel((x, y), v)
    return img


def magick_rgba(path):
    """The picture as ImageMagick decodes it: a list of rows of (r, g, b, a)."""
    out = subprocess.run([MAGICK, path, "-depth", "8", "rgba:-"], check=True,
                         capture_output=True).stdout
    w, h = Image.open(path).size
    return [[tuple(out[(y * w + x) * 4:(y * w + x) * 4 + 4]) for x in range(w)] for y in range(h)]


def check_opaque_pixels(path, expected):
    """Our hand-made files must decode, in ImageMagick, to the pixels we meant;
    pixels we meant to be transparent are left out (readers differ there)."""
    got = magick_rgba(path)
    for y, row in enumerate(got):
        for x, px in enumerate(row):
            want = expected.getpixel((x, y))
            if len(want) == 4 and want[3] == 0:
                continue
            assert px[:3] == want[:3], (path, x, y, px, want)


def bmp_file(info, table, pixels):
    """A BMP file: file header, then the given header, table and pixel bytes."""
    off = 14 + len(info) + len(table)
    head = struct.pack("<2sIHHI", b"BM", off + len(pixels), 0, 0, off)
    return head + info + table + pixels


def info_header(w, h, bpp, compression, image_size, colours):
    return struct.pack("<IiiHHIIiiII", 40, w, h, 1, bpp, compression, image_size, 2835, 2835,
                       colours, colours)


RLE_TABLE = [RED, BLACK, BLUE, WHITE]  # index order of the run-length fixtures


def rle4_pattern():
    """The pattern run-length coded at 4 bits by hand: encoded runs, literal runs
    of odd and even length (padded to 16 bits), a delta over the transparent
    quadrant, ends of line, and an end of bitmap without a last end of line."""
    p = pattern()
    index = {c: i for i, c in enumerate(RLE_TABLE)}
    out = bytearray()
    for r in range(32):
        y = 31 - r
        row = [index.get(p.getpixel((x, y)), 3) for x in range(32)]
        if y >= 16:
            out += bytes([16, 0x33])            # 16 white
            if r == 0:
                out += bytes([0, 2, 16, 0])     # delta: on to the end of the row
            out += bytes([0, 0])                # end of line
            continue
        left = row[:16]
        if y % 2:
            n = 13                               # literal of 13: 7 bytes, padded to 8
            packed = bytearray()
            for i in range(0, n, 2):
                hi = left[i]
                lo = left[i + 1] if i + 1 < n else 0
                packed.append(hi << 4 | lo)
            if len(packed) % 2:
                packed.append(0)
            out += bytes([0, n]) + packed
            rest = left[n:]
        else:
            rest = left
        x = 0
        while x < len(rest):                     # encoded runs of one colour
            run = 1
            while x + run < len(rest) and rest[x + run] == rest[x]:
                run += 1
            out += bytes([run, rest[x] << 4 | rest[x]])
            x += run
        out += bytes([16, 0x22])                 # 16 blue
        if r != 31:
            out += bytes([0, 0])
    out += bytes([0, 1])                         # end of bitmap
    table = b"".join(bytes([c[2], c[1], c[0], 0]) for c in RLE_TABLE)
    return bmp_file(info_header(32, 32, 4, 2, len(out), 4), table, bytes(out))


def make_bmp_variants():
    p = pattern()
    flat = opaque(p)
    # ImageMagick: 1 and 4 bits with a palette, run-length RLE8, 16 bits with
    # bit fields (565, 555, and 4444 with an alpha mask), 32 bits with an alpha
    # mask, and the OS/2 core header (BMP2) with its 3-byte palette.
    magick = [
        ([], duo(), ["-type", "Palette", "BMP3:valid/bmp_1bit.bmp"]),
        ([], flat, ["-type", "Palette", "BMP3:valid/bmp_4bit.bmp"]),
        ([], flat, ["-type", "Palette", "-compress", "RLE", "BMP3:valid/bmp_rle8.bmp"]),
        ([], flat, ["-define", "bmp:subtype=RGB565", "BMP:valid/bmp_16bit_565.bmp"]),
        ([], flat, ["-define", "bmp:subtype=RGB555", "BMP:valid/bmp_16bit_555.bmp"]),
        ([], p, ["-define", "bmp:subtype=ARGB4444", "BMP:valid/bmp_16bit_4444_alpha.bmp"]),
        ([], p, ["BMP:valid/bmp_32bit_alpha.bmp"]),
        ([], flat, ["-type", "Palette", "BMP2:valid/bmp_os2_4bit.bmp"]),
    ]
    for _, src, args in magick:
        src.save("/tmp/fixture_source.png")
        subprocess.run([MAGICK, "/tmp/fixture_source.png"] + args, check=True)
    # Pillow: 8 bits with a palette.
    flat.convert("P", palette=Image.ADAPTIVE, colors=8).save("valid/bmp_8bit.bmp")
    # Top-down rows: Pillow's 24-bit file with its rows turned over and a
    # negative height.
    data = bytearray(open("valid/pattern.bmp", "rb").read())
    off = struct.unpack_from("<I", data, 10)[0]
    rows = [data[off + i * 96: off + (i + 1) * 96] for i in range(32)]
    data[off:] = b"".join(reversed(rows))
    struct.pack_into("<i", data, 22, -32)
    open("valid/bmp_topdown.bmp", "wb").write(bytes(data))
    check_opaque_pixels("valid/bmp_topdown.bmp", flat.convert("RGBA"))
    # Bit fields after a 40-byte header: ImageMagick's 565 file with its
    # 124-byte header cut to 40 bytes followed by the three masks.
    data = open("valid/bmp_16bit_565.bmp", "rb").read()
    off = struct.unpack_from("<I", data, 10)[0]
    masks = data[14 + 40:14 + 52]
    info = bytearray(data[14:14 + 40])
    struct.pack_into("<I", info, 0, 40)
    open("valid/bmp_bitfields_v3.bmp", "wb").write(bmp_file(bytes(info), masks, data[off:]))
    check_opaque_pixels("valid/bmp_bitfields_v3.bmp", flat.convert("RGBA"))
    # Run-length RLE4, coded here by hand and checked against ImageMagick.
    open("valid/bmp_rle4.bmp", "wb").write(rle4_pattern())
    check_opaque_pixels("valid/bmp_rle4.bmp", p)


def make_png_variants():
    p = pattern()
    # Pillow: a palette with a transparent index (tRNS), grey at 8 and 16
    # bits, grey with a transparent grey level (tRNS).
    keyed = _keyed(p)
    keyed.save("valid/png_palette.png", transparency=keyed.getpixel((31, 31)))
    g = greys()
    g.save("valid/png_grey.png")
    g.convert("I").point(lambda v: v * 257).save("valid/png_grey16.png")
    g.save("valid/png_grey_trns.png", transparency=192)
    # ImageMagick: 16 bits a sample with alpha, and Adam7 interlacing on a
    # picture larger than the kept corner.
    subprocess.run([MAGICK, "valid/pattern.png", "-depth", "16", "PNG64:valid/png_rgba16.png"],
                   check=True)
    pattern(48, 40).save("/tmp/fixture_source.png")
    subprocess.run([MAGICK, "/tmp/fixture_source.png", "-interlace", "PNG",
                    "PNG32:valid/png_interlaced_48x40.png"], check=True)


def _keyed(p):
    """The pattern with a palette, its transparent quadrant a green of its own."""
    back = Image.new("RGBA", p.size, (0, 255, 0, 255))
    return Image.alpha_composite(back, p).convert("RGB").convert("P", palette=Image.ADAPTIVE,
                                                                 colors=8)


def make_jpeg_variants():
    flat = opaque(pattern())
    flat.save("valid/jpeg_progressive.jpg", quality=95, progressive=True)
    greys().save("valid/jpeg_grey.jpg", quality=95)
    flat.convert("CMYK").save("valid/jpeg_cmyk.jpg", quality=95)
    # Taller than the kept rows, progressive and baseline, with 4:2:0 chroma:
    # the kept rows must equal those of a whole decode.
    tall = opaque(pattern(100, 120))
    tall.save("valid/jpeg_progressive_100x120.jpg", quality=90, progressive=True, subsampling=2)
    tall.save("valid/jpeg_baseline_100x120.jpg", quality=90, subsampling=2)


def make_gif_variants():
    p = pattern()
    # ImageMagick: the pattern as the only frame at (6, 3) on a 48 x 40 screen.
    subprocess.run([MAGICK, "valid/pattern.png", "-repage", "48x40+6+3",
                    "valid/gif_offset.gif"], check=True)
    # Pillow: two frames; only the first one is shown.
    second = Image.new("RGBA", (32, 32), (0, 255, 0, 255))
    p.save("valid/gif_two_frames.gif", save_all=True, append_images=[second], interlace=False)
    # The colour table moved from the screen (global) to the frame (local).
    data = bytearray(open("valid/gif_two_frames.gif", "rb").read())
    flags = data[10]
    assert flags & 0x80
    size = 3 * (2 << (flags & 7))
    table = data[13:13 + size]
    rest = data[13 + size:]
    at = rest.index(b",")  # the first image descriptor
    frame = rest[:at + 10]
    frame[at + 9] = 0x80 | (flags & 7)
    local = bytes(data[:10]) + bytes([flags & 0x70]) + bytes(data[11:13]) + frame + table
    open("valid/gif_local_table.gif", "wb").write(local + rest[at + 10:])
    check_opaque_pixels("valid/gif_local_table.gif", p)


def make_icon_tolerance():
    # Two 32-bit entries (32 and 16 pixels) whose AND masks are left out, as
    # in favicons from the web: the directory's sizes do not count them.
    subprocess.run([MAGICK, "valid/pattern.png", "-define", "icon:auto-resize=32,16",
                    "/tmp/fixture_two.ico"], check=True)
    data = open("/tmp/fixture_two.ico", "rb").read()
    count = struct.unpack_from("<H", data, 4)[0]
    out_images = []
    entries = []
    for i in range(count):
        w, h, colours, res, planes, bpp, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        side = w or 256
        image = data[offset:offset + 40 + side * side * 4]
        entries.append([w, h, colours, res, planes, bpp, len(image)])
        out_images.append(image)
    offset = 6 + 16 * count
    out = bytearray(struct.pack("<HHH", 0, 1, count))
    for e, image in zip(entries, out_images):
        out += struct.pack("<BBBBHHII", *e, offset)
        offset += len(image)
    for image in out_images:
        out += image
    open("valid/favicon_masks_left_out.ico", "wb").write(bytes(out))
    # A good 16 x 16 entry after a damaged 32 x 32 one (bit depth 7).
    data = bytearray(open("valid/magick_three_sizes.ico", "rb").read())
    for i in range(3):
        w, offset = data[6 + 16 * i], struct.unpack_from("<I", data, 6 + 16 * i + 12)[0]
        if w == 32:
            struct.pack_into("<H", data, offset + 14, 7)
    open("valid/icon_one_entry_damaged.ico", "wb").write(bytes(data))


def make_invalid_pictures():
    bmp = open("valid/pattern.bmp", "rb").read()
    open("invalid/bmp_rows_cut_short.bmp", "wb").write(bmp[:2000])
    patched("valid/pattern.bmp", "invalid/bmp_huge_width.bmp", [(18, "<i", 100000)])
    patched("valid/pattern.bmp", "invalid/bmp_depth_7.bmp", [(28, "<H", 7)])
    patched("valid/pattern.bmp", "invalid/bmp_header_size_99.bmp", [(14, "<I", 99)])
    rle = open("valid/bmp_rle8.bmp", "rb").read()
    open("invalid/bmp_rle8_cut_short.bmp", "wb").write(rle[:len(rle) - 200])
    png = open("valid/pattern.png", "rb").read()
    open("invalid/png_cut_in_data.png", "wb").write(png[:90])
    huge = bytearray(png)
    struct.pack_into(">II", huge, 16, 20000, 20000)
    struct.pack_into(">I", huge, 29, zlib.crc32(bytes(huge[12:29])))
    open("invalid/png_huge.png", "wb").write(bytes(huge))
    bad_crc = bytearray(png)
    bad_crc[29] ^= 0xFF
    open("invalid/png_bad_crc.png", "wb").write(bytes(bad_crc))
    jpg = open("valid/pattern.jpg", "rb").read()
    sof = jpg.index(b"\xff\xc0")
    open("invalid/jpeg_cut_before_frame.jpg", "wb").write(jpg[:sof])
    huge = bytearray(jpg)
    struct.pack_into(">HH", huge, sof + 5, 60000, 60000)
    open("invalid/jpeg_huge.jpg", "wb").write(bytes(huge))
    gif = open("valid/pattern.gif", "rb").read()
    open("invalid/gif_cut_in_data.gif", "wb").write(gif[:120])
    open("invalid/gif_no_image.gif", "wb").write(gif[:13 + 3 * (2 << (gif[10] & 7))] + b";")
    patched("valid/pattern.gif", "invalid/gif_huge.gif", [(6, "<H", 30000), (8, "<H", 30000)])
    open("invalid/empty.png", "wb").write(b"")


# Animated cursors (.ani), written chunk by chunk from the published RIFF
# layout: "RIFF" size "ACON", then chunks of four letters, a little-endian
# length and the data, padded to an even length.
FRAME_COLOURS = [(255, 0, 0, 255), (0, 160, 0, 255), (255, 200, 0, 255), (128, 0, 255, 255)]
FRAME_HOT_SPOTS = [(3, 2), (8, 9), (13, 16), (18, 23)]  # in 32 x 32 pixels


def frame_picture(i, side=32):
    """Frame i: the pattern drawn at `side` (quadrants of side / 2, the diagonal
    one pixel wide), its red quadrant in FRAME_COLOURS[i]. Frame 0 at 32 is the
    pattern itself."""
    half = side // 2
    img = Image.new("RGBA", (side, side))
    for y in range(side):
        for x in range(side):
            qx, qy = x // half, y // half
            if qx == 0 and qy == 0:
                c = BLACK if x == y else FRAME_COLOURS[i]
            elif qy == 0:
                c = BLUE
            elif qx == 0:
                c = WHITE
            else:
                c = CLEAR
            img.putpixel((x, y), c)
    return img


def frame_hot_spot(i, side=32):
    hx, hy = FRAME_HOT_SPOTS[i]
    return hx * side // 32, hy * side // 32


def bitmap_entry(img):
    """A 32-bit bitmap image of an icon file: header of doubled height, BGRA
    rows bottom-up, then the AND mask bottom-up (1 where transparent)."""
    w, h = img.size
    mask_row = (w + 31) // 32 * 4
    out = bytearray(struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 32, 0, 0, 0, 0, 0, 0))
    for y in reversed(range(h)):
        for x in range(w):
            r, g, b, a = img.getpixel((x, y))
            out += bytes([b, g, r, 255]) if a else bytes(4)
    for y in reversed(range(h)):
        row = bytearray(mask_row)
        for x in range(w):
            if img.getpixel((x, y))[3] == 0:
                row[x // 8] |= 0x80 >> (x % 8)
        out += row
    return bytes(out)


def cursor_file(i):
    """Frame i as a one-image cursor file (resource type 2, the hot spot in
    the entry's planes and bit-count fields), made by hand."""
    image = bitmap_entry(frame_picture(i))
    hx, hy = frame_hot_spot(i)
    return (struct.pack("<HHH", 0, 2, 1) + struct.pack("<BBBBHHII", 32, 32, 0, 0, hx, hy,
                                                       len(image), 6 + 16) + image)


def pillow_cursor_file(i, sides):
    """Frame i drawn at each side as Pillow's PNG-compressed icon entries, made
    a cursor: type 2 and each entry's hot spot at its own size."""
    from io import BytesIO
    pictures = [frame_picture(i, n) for n in sorted(sides, reverse=True)]
    buf = BytesIO()
    pictures[0].save(buf, format="ICO", sizes=[(n, n) for n in sides],
                     append_images=pictures[1:])
    data = bytearray(buf.getvalue())
    struct.pack_into("<H", data, 2, 2)
    for e in range(struct.unpack_from("<H", data, 4)[0]):
        side = data[6 + 16 * e] or 256
        struct.pack_into("<HH", data, 6 + 16 * e + 4, *frame_hot_spot(i, side))
    return bytes(data)


def chunk(cid, data):
    return cid + struct.pack("<I", len(data)) + data + (b"\0" if len(data) % 2 else b"")


def anih(frames, steps, rate, flags):
    """The 36-byte header; width, height, bit count and planes 0 as the frames
    are whole icon files (flag 1); flag 2: a "seq " chunk gives the order."""
    return chunk(b"anih", struct.pack("<9I", 36, frames, steps, 0, 0, 0, 0, rate, flags))


def numbers(cid, values):
    return chunk(cid, struct.pack("<%dI" % len(values), *values))


def frame_list(frames):
    return chunk(b"LIST", b"fram" + b"".join(chunk(b"icon", f) for f in frames))


def ani(*chunks):
    return chunk(b"RIFF", b"ACON" + b"".join(chunks))


def check_cursor_frame(data, i):
    """ImageMagick must decode a hand-made frame to the pixels meant."""
    open("/tmp/fixture_frame.cur", "wb").write(data)
    check_opaque_pixels("/tmp/fixture_frame.cur", frame_picture(i))


def make_animated_cursors():
    cur = [cursor_file(i) for i in range(4)]
    for i in range(4):
        check_cursor_frame(cur[i], i)
    # Two frames, each shown for its own rate: 6 and 12 jiffies.
    open("valid/ani_two_frames_rate.ani", "wb").write(
        ani(anih(2, 2, 10, 1), numbers(b"rate", [6, 12]), frame_list(cur[:2])))
    # Three frames played as 2, 0, 1, 0, 2 at the header's rate of 6.
    open("valid/ani_sequence.ani", "wb").write(
        ani(anih(3, 5, 6, 3), numbers(b"seq ", [2, 0, 1, 0, 2]), frame_list(cur[:3])))
    # An INFO list (title and artist, odd lengths), a chunk of another program
    # of odd length, a frame of odd length (a cursor with a byte after it), and
    # the header last.
    info = chunk(b"LIST", b"INFO" + chunk(b"INAM", b"Spin\0") + chunk(b"IART", b"Kiln tests\0"))
    open("valid/ani_info_odd.ani", "wb").write(
        ani(info, frame_list([cur[0] + b"\0", cur[3]]), chunk(b"junk", b"abc"),
            numbers(b"rate", [4, 8]), anih(2, 2, 6, 1)))
    # Frames holding 16, 32 and 48 pixel images (Pillow's PNG entries).
    sides = [16, 32, 48]
    open("valid/ani_multi_size.ani", "wb").write(
        ani(anih(2, 2, 6, 1), frame_list([pillow_cursor_file(i, sides) for i in range(2)])))

    open("invalid/ani_sequence_out_of_range.ani", "wb").write(
        ani(anih(4, 3, 6, 3), numbers(b"seq ", [0, 7, 1]), frame_list(cur)))
    open("invalid/ani_frame_count_lying.ani", "wb").write(
        ani(anih(5, 5, 6, 1), frame_list(cur[:2])))
    two = open("valid/ani_two_frames_rate.ani", "rb").read()
    open("invalid/ani_truncated.ani", "wb").write(two[:len(two) - 300])
    open("invalid/ani_frame_damaged.ani", "wb").write(
        ani(anih(2, 2, 6, 1), frame_list([cur[0], b"This is plain text, not an icon.\n"])))
    # A frame list holding a list holding a list ... 2000 deep.
    nested = b""
    for _ in range(2000):
        nested = chunk(b"LIST", b"fram" + nested)
    open("invalid/ani_nested_lists.ani", "wb").write(
        ani(anih(1, 1, 6, 1), chunk(b"LIST", b"fram" + nested)))


if __name__ == "__main__":
    main()
