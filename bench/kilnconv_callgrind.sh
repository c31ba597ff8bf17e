#!/usr/bin/env bash
# Instructions executed in user space (callgrind's Ir: every instruction of the
# process, the dynamic loader's and the C library's included), which unlike
# time stay the same from run to run:
#   1. one 32 x 32 PNG to .ico with kilnconv, icotool -c, and /bin/true (what
#      starting any dynamic program costs here);
#   2. kilnconv's batch mode, per icon: a batch of 100 divided by 100, and
#      the cost of one more input, (batch of 100 - batch of 1) / 99.
# Needs valgrind and icoutils; not part of the tests. Figures: bench/README.md.
#
#   bench/kilnconv_callgrind.sh [path/to/kilnconv]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
kilnconv=$(realpath "${1:-$here/../build/src/kilnconv}")
input=$here/../tests/data/valid/pattern.png # 32 x 32, 8-bit RGBA

for tool in valgrind icotool; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$input" "$work/in.png"
cd "$work"
mkdir batch
for i in $(seq -w 1 100); do cp in.png "batch/p$i.png"; done

# The Ir total of one run of the command; the command must succeed.
instructions() {
    local log
    log=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1) ||
        { echo "$log" >&2; echo "failed: $*" >&2; exit 1; }
    sed -n 's/^==[0-9]*== Collected : \([0-9]*\)$/\1/p' <<<"$log"
}

# Each batch writes into an empty folder.
batch() {
    rm -rf out && mkdir out
    instructions "$kilnconv" --type ico24 --out-dir out "$@"
}

single=$(instructions "$kilnconv" in.png k.ico)
icotool=$(instructions "$(command -v icotool)" -c -o i.ico in.png)
true_=$(instructions /bin/true)
batch1=$(batch batch/p001.png)
batch100=$(batch batch/*.png)
test "$(ls out | wc -l)" -eq 100 || { echo "the batch wrote $(ls out | wc -l) files" >&2; exit 1; }

row() { printf '  %-38s %12s\n' "$1" "$2"; }
echo "== Instructions (callgrind Ir), one 32 x 32 PNG to .ico"
row "kilnconv" "$single"
row "icotool -c" "$icotool"
row "/bin/true" "$true_"
row "kilnconv batch of 100, per icon" "$((batch100 / 100))"
row "kilnconv batch, one more icon" "$(((batch100 - batch1) / 99))"
echo "  kilnconv / icotool: $(awk -v k="$single" -v i="$icotool" 'BEGIN { printf "%.2f", k / i }')" \
    "(goal: at most 0.50)"
