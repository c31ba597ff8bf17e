#!/usr/bin/env bash
# The editor's start beside a bare Qt main window with a menu bar
# (bench/bare_window.cpp), on a private X server (tests/support/with_xvfb.sh):
# - time from the fork to the first MapNotify of a window, and the peak
#   resident set once the window is up (bench/map_timer.c), N runs of each,
#   taken in turn, and their medians;
# - callgrind's instructions (Ir) from the start to the first paint of the
#   window (PIXELKILN_QUIT_AFTER_PAINT), which do not move from run to run.
# Both programs start with an empty home, so no settings or Recent Files.
# Needs Xvfb, xdpyinfo and valgrind; not part of the tests. Figures:
# bench/README.md.
#
#   bench/start_bench.sh [build-dir] [runs] [profile-dir]
#
# With a profile-dir the two callgrind profiles are kept there
# (kilnedit.out, bare_window.out) for callgrind_annotate. With
# START_BENCH_BEFORE naming another kilnedit (an earlier build), it is timed
# in the same runs, in turn with the other two (times only).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-$here/../build}")
runs=${2:-7}
keep=${3:-}
[ -n "$keep" ] && keep=$(mkdir -p "$keep" && realpath "$keep")

if [ -z "${START_BENCH_INNER:-}" ]; then
    export START_BENCH_INNER=1
    exec "$here/../tests/support/with_xvfb.sh" --require valgrind \
        bash "$0" "$build" "$runs" "$keep"
fi

editor=$build/src/kilnedit
bare=$build/bench/bare_window
timer=$build/bench/map_timer
for f in "$editor" "$bare" "$timer"; do
    [ -x "$f" ] || { echo "missing: $f (build kilnedit, bare_window, map_timer)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache
export XDG_DATA_HOME=$work/home/.local/share QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
# The editor writes its preview beside itself: a copy in the work folder keeps
# the build's folder clean and gives both programs the same kind of start.
mkdir -p "$work/bin"
cp "$editor" "$work/bin/kilnedit"
editor=$work/bin/kilnedit

before=
if [ -n "${START_BENCH_BEFORE:-}" ]; then
    before=$work/before/kilnedit
    mkdir -p "$work/before"
    cp "$START_BENCH_BEFORE" "$before"
fi

# One warm-up start each, then the runs taken in turn.
"$timer" "$editor" >/dev/null
"$timer" "$bare" >/dev/null
[ -n "$before" ] && "$timer" "$before" >/dev/null
for _ in $(seq 1 "$runs"); do
    "$timer" "$editor" >>"$work/editor.txt"
    "$timer" "$bare" >>"$work/bare.txt"
    [ -n "$before" ] && "$timer" "$before" >>"$work/before.txt"
done

# The median of column $2 of file $1.
median() { sort -n -k"$2","$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END { print v[int((NR + 1) / 2)] }'; }

# The Ir total of a start under callgrind, to the first paint: the program's
# own process, not the children it forks (D-Bus's autolaunch, without a
# session bus), which callgrind follows up to their exec.
instructions() {
    PIXELKILN_QUIT_AFTER_PAINT=1 valgrind --tool=callgrind \
        --callgrind-out-file="$work/$2.%p.out" "$1" >"$work/$2.log" 2>&1 ||
        { cat "$work/$2.log" >&2; echo "failed: $2" >&2; exit 1; }
    local pid
    pid=$(sed -n '1s/^==\([0-9]*\)==.*/\1/p' "$work/$2.log")
    [ -n "$keep" ] && cp "$work/$2.$pid.out" "$keep/$2.out"
    sed -n "s/^==$pid== Collected : \([0-9]*\)\$/\1/p" "$work/$2.log"
}
editorIr=$(instructions "$editor" kilnedit)
bareIr=$(instructions "$bare" bare_window)

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
e_ms=$(median "$work/editor.txt" 1) b_ms=$(median "$work/bare.txt" 1)
e_kb=$(median "$work/editor.txt" 2) b_kb=$(median "$work/bare.txt" 2)
echo "== Start to the first window, medians of $runs runs in turn"
printf '  %-28s %12s %12s %8s\n' "" kilnedit bare_window ratio
printf '  %-28s %12s %12s %8s\n' "fork to MapNotify (ms)" "$e_ms" "$b_ms" "$(ratio "$e_ms" "$b_ms")"
printf '  %-28s %12s %12s %8s\n' "peak RSS (kB)" "$e_kb" "$b_kb" "$(ratio "$e_kb" "$b_kb")"
printf '  %-28s %12s %12s %8s\n' "instructions to first paint" "$editorIr" "$bareIr" \
    "$(ratio "$editorIr" "$bareIr")"
if [ -n "$before" ]; then
    f_ms=$(median "$work/before.txt" 1) f_kb=$(median "$work/before.txt" 2)
    printf '  %-28s %12s %12s %8s\n' "before: fork to MapNotify" "$f_ms" "$b_ms" \
        "$(ratio "$f_ms" "$b_ms")"
    printf '  %-28s %12s %12s %8s\n' "before: peak RSS (kB)" "$f_kb" "$b_kb" \
        "$(ratio "$f_kb" "$b_kb")"
    echo "  all runs (ms, kB): before   $(awk '{ printf "%s/%s ", $1, $2 }' "$work/before.txt")"
fi
echo "  all runs (ms, kB): kilnedit $(awk '{ printf "%s/%s ", $1, $2 }' "$work/editor.txt")"
echo "                     bare     $(awk '{ printf "%s/%s ", $1, $2 }' "$work/bare.txt")"
