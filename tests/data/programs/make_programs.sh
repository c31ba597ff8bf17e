#!/usr/bin/env bash
# Makes the program fixtures of this folder: Windows programs and libraries
# with icon resources, built with the MinGW resource compiler and linker
# (binutils-mingw-w64-i686, binutils-mingw-w64-x86-64) around icons made by
# ImageMagick (imagemagick) and Pillow (python3-pil). No C compiler is needed:
# each program's code is one `ret`.
#   cd tests/data/programs && ./make_programs.sh
set -euo pipefail
cd "$(dirname "$(realpath "$0")")"
magick=/usr/bin/convert-im6.q16
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
valid=../valid

# Icons. The pattern of ../valid at 16 and 48 pixels, and plain pictures in
# colours that no other image of a group has, so a test can tell which image
# and which group was taken.
$magick -size 32x32 xc:'rgb(200,0,0)' "$work/red.ico"
$magick -size 32x32 xc:'rgb(0,160,0)' "$work/green.ico"
$magick -size 32x32 xc:'rgb(240,220,0)' -type Palette "$work/yellow4.ico"
$magick "$valid/pattern.png" -define icon:auto-resize=48,16 "$work/pattern48_16.ico"
$magick -size 64x64 xc:'rgb(0,0,200)' -define icon:auto-resize=64,24 "$work/blue64_24.ico"

# One icon file of the images of several: a resource compiler takes a group's
# images from one .ico file.
python3 - "$work/apple.ico" "$work/pattern48_16.ico" "$work/yellow4.ico" \
    "$valid/magick_32bit.ico" <<'PY'
import struct, sys
out, sources = sys.argv[1], sys.argv[2:]
entries = []
for path in sources:
    data = open(path, "rb").read()
    _, _, count = struct.unpack_from("<HHH", data, 0)
    for i in range(count):
        e = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        entries.append((e[:6], data[e[7]:e[7] + e[6]]))
offset = 6 + 16 * len(entries)
head, body = struct.pack("<HHH", 0, 1, len(entries)), b""
for fields, image in entries:
    head += struct.pack("<BBBBHHII", *fields, len(image), offset)
    body += image
    offset += len(image)
open(out, "wb").write(head + body)
PY
printf 'Not an icon.\n' >"$work/text.bin"

cat >"$work/start.s" <<'S'
.text
.globl start
start:
    ret
S

# windres runs the C preprocessor by default; these scripts need none.
cat >"$work/nopp.sh" <<'SH'
#!/bin/sh
for a; do last=$a; done
cat "$last"
SH
chmod +x "$work/nopp.sh"

# build NAME ARCH (i686 or x86_64) LD-FLAGS RC-TEXT
build() {
    local name=$1 arch=$2 flags=$3 rc=$4
    local tools=$arch-w64-mingw32
    $tools-as "$work/start.s" -o "$work/start-$arch.o"
    local objects=("$work/start-$arch.o")
    if [ -n "$rc" ]; then
        printf '%s\n' "$rc" >"$work/$name.rc"
        (cd "$work" && $tools-windres --preprocessor=./nopp.sh "$name.rc" -O coff -o "$name.res.o")
        objects+=("$work/$name.res.o")
    fi
    # shellcheck disable=SC2086
    $tools-ld $flags -e start -o "$name" "${objects[@]}"
}

# Named groups before numbered ones: APPLE is the first.
build groups32.exe i686 "" '1 ICON "red.ico"
ZEBRA ICON "green.ico"
APPLE ICON "apple.ico"
5 ICON "red.ico"'
# Numbered groups only: 3 comes before 9; its images are PNG.
cp "$valid/pillow_png_entries.ico" "$work/png.ico"
build ids64.dll x86_64 --dll '9 ICON "red.ico"
3 ICON "png.ico"'
# No 32 x 32 image: the nearest size is 24.
build nearest.exe i686 "" '1 ICON "blue64_24.ico"'
# Resources, but no icon; and no resources at all.
build noicon.exe x86_64 "" '1 RCDATA "text.bin"'
build bare.exe i686 "" ''
