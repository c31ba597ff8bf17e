#!/usr/bin/env bash
# Draws the program's icon again with the editor's tools and compares it with
# the one kept in the sources, byte for byte.
#   program_icon_test.sh DRAW_PROGRAM_ICON ICON_FOLDER
set -euo pipefail
draw=$1
folder=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
QT_QPA_PLATFORM=offscreen "$draw" "$tmp/pixelkiln.ico" "$tmp/pixelkiln.png"
if ! cmp "$tmp/pixelkiln.ico" "$folder/pixelkiln.ico"; then
    echo "program icon: the tools now draw a different icon. If that is meant, run"
    echo "  draw_program_icon $folder/pixelkiln.ico $folder/hicolor/32x32/apps/pixelkiln.png"
    exit 1
fi
echo "program icon: redrawn byte for byte"
