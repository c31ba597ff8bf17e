#!/usr/bin/env bash
# What the hostile icon and cursor files of tests/fuzz/make_hostile.py cost:
# directories whose entries all point at one 1024 x 1024 PNG stream (valid, or
# failing only at its end), an .ani of every size 1 to 256, an invalid colour
# type behind a shared stream, and 65,535 entries. For each: kilnconv's or
# kilntheme's exit status, wall time and peak resident memory
# (/usr/bin/time -v), under a time limit and a 4 GB address-space limit; with
# --callgrind also the instructions (callgrind's Ir), skipped for any run that
# took more than 20 s without it. kilnconv reading an .ico goes through
# ReadIcon, as the editor's Open does.
#
#   bench/amplify_bench.sh [--callgrind] [KILNCONV [KILNTHEME]]
#
# Not part of the tests. Figures: bench/README.md.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
callgrind=0
if [ "${1:-}" = --callgrind ]; then callgrind=1; shift; fi
conv=$(realpath "${1:-$here/../build/src/kilnconv}")
theme=$(realpath "${2:-$here/../build/src/kilntheme}")
limit=${AMPLIFY_TIME_LIMIT:-120}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/../tests/fuzz/make_hostile.py" "$work/in" --large

# A theme source folder holding one role's file.
source_of() {
    rm -rf "$work/src" "$work/out" && mkdir -p "$work/src" "$work/out"
    cp "$work/in/$1" "$work/src/$2"
}

# run NAME COMMAND...: one row of the table.
run() {
    local name=$1; shift
    rm -rf "$work/out" && mkdir -p "$work/out"
    local log=$work/time.log
    ( ulimit -v 4194304; timeout "$limit" /usr/bin/time -v "$@" >"$work/stdout" 2>"$log" )
    local rc=$?
    local secs rss ir=-
    secs=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$log")
    rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$log")
    [ "$rc" = 124 ] && secs=">${limit}s" && rss=-
    if [ "$callgrind" = 1 ] && [ "$rc" != 124 ] &&
        awk -v t="$secs" 'BEGIN { n = split(t, p, ":"); s = p[n] + (n > 1 ? p[n-1] * 60 : 0); exit !(s < 20) }'; then
        rm -rf "$work/out" && mkdir -p "$work/out"
        ir=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
            sed -n 's/^==[0-9]*== Collected : \([0-9]*\)$/\1/p')
    fi
    printf '%-44s %4s %12s %12s %16s\n' "$name" "$rc" "$secs" "${rss:-?}" "$ir"
}

printf '%-44s %4s %12s %12s %16s\n' "case" "exit" "wall" "peak KB" "instructions"
source_of amplify_8k.cur Arrow.cur
run "kilntheme, 8 KB .cur (shared 1024 PNG)" "$theme" "$work/src" --name T --out-dir "$work/out"
source_of amplify_68k.cur Arrow.cur
run "kilntheme, 68 KB .cur (shared 1024 PNG)" "$theme" "$work/src" --name T --out-dir "$work/out"
source_of every_size.ani Wait.ani
run "kilntheme, .ani of every size 1-256 (20 fr.)" "$theme" "$work/src" --name T --out-dir "$work/out"
run "kilnconv --type xcursor, 5 KB .ani" "$conv" "$work/in/amplify_5k.ani" "$work/out/x" --type xcursor
run "kilnconv --type xcursor, .ani every size" "$conv" "$work/in/every_size.ani" "$work/out/x" --type xcursor
run "kilnconv --type xcursor, 5,362 B .ani (type)" "$conv" "$work/in/bad_colour_type.ani" "$work/out/x" --type xcursor
run "kilnconv, 20 KB .ico failing at its end" "$conv" "$work/in/fails_at_end_20k.ico" "$work/out/x.ico"
run "kilnconv, 65,535 entries (1 MB .ico)" "$conv" "$work/in/entries_65535.ico" "$work/out/x.ico"
