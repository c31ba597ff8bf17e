#!/bin/sh
# Makes the fuzzer's seeds with our own writer: every layout kilnconv writes,
# from the test pattern. Run from the repository root after building kilnconv:
#   tests/fuzz/make_seeds.sh build/src/kilnconv
set -eu
conv=$1
src=tests/data/valid/pattern.png
out=tests/fuzz/seeds
for t in ico24 ico8 ico4 ico1 cur; do
    "$conv" "$src" "$out/pattern_$t.ico" --type "$t"
done
"$conv" tests/data/valid/pattern_16x16.bmp "$out/small_ico4.ico" --type ico4
# The standard cursor: type 2, its hot spot in the directory entry.
"$conv" "$src" "$out/pattern_hotspot.cur" --type cur --hotspot 7,3
# The cursor again with the published cursor type, 2.
cp "$out/pattern_cur.ico" "$out/pattern_type2.cur"
printf '\002' | dd of="$out/pattern_type2.cur" bs=1 seek=2 conv=notrunc status=none
# Directories that amplify (entries sharing one 1024 x 1024 stream, valid or
# failing at its end; an invalid colour type behind such a stream; frames of
# every size): each must be refused or read in milliseconds.
python3 tests/fuzz/make_hostile.py "$out"
