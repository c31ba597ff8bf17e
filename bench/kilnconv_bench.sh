#!/usr/bin/env bash
# Whole-process timing of kilnconv beside its peers, in one run:
#   1. one 32 x 32 PNG to .ico with kilnconv, icotool -c and ImageMagick's
#      convert (wall time by hyperfine; CPU time, user + system, per run from
#      the kernel's accounting of each child, median of the runs);
#   2. kilnconv's batch mode, 1,000 inputs in one process.
# Needs hyperfine, icoutils, imagemagick and python3; not part of the tests.
#
#   bench/kilnconv_bench.sh [path/to/kilnconv] [runs]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
kilnconv=${1:-$here/../build/src/kilnconv}
runs=${2:-30}
kilnconv=$(realpath "$kilnconv")
input=$here/../tests/data/valid/pattern.png
# /usr/local/bin may hold a stand-in; the real ImageMagick lives in /usr/bin.
magick=/usr/bin/convert

for tool in hyperfine icotool python3 "$magick"; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$input" "$work/in.png"
cd "$work"

echo "== One 32 x 32 PNG to .ico ($runs runs each, after 3 warm-up runs)"
hyperfine --warmup 3 --runs "$runs" -N --export-json single.json \
    -n kilnconv "$kilnconv in.png k.ico" \
    -n "icotool -c" "icotool -c -o i.ico in.png" \
    -n "convert" "$magick in.png m.ico"

# Median CPU time per run: each command started again with posix_spawn (no
# copy of this Python process to pay for) and reaped with wait4, which reports
# the child's own user and system time. /bin/true shows what starting any
# program costs here.
python3 - "$runs" "$kilnconv" "$magick" <<'EOF'
import os, shutil, statistics, sys
runs, kilnconv, magick = int(sys.argv[1]), sys.argv[2], sys.argv[3]
commands = {
    "kilnconv": [kilnconv, "in.png", "k.ico"],
    "icotool -c": [shutil.which("icotool"), "-c", "-o", "i.ico", "in.png"],
    "convert": [magick, "in.png", "m.ico"],
    "/bin/true": ["/bin/true"],
}
quiet = [(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0),
         (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0)]
def cpu(argv):
    pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=quiet)
    _, status, usage = os.wait4(pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{argv[0]} failed")
    return usage.ru_utime + usage.ru_stime
medians = {}
print(f"\n== Median CPU time (user + system) over {runs} runs")
for name, argv in commands.items():
    for _ in range(3):
        cpu(argv)
    medians[name] = statistics.median(cpu(argv) for _ in range(runs))
    print(f"  {name:<11} {medians[name] * 1000:8.3f} ms")
ratio = medians["kilnconv"] / medians["icotool -c"]
print(f"  kilnconv / icotool: {ratio:.2f} (goal: at most 0.50)")
EOF

echo
echo "== Batch mode: 1,000 inputs in one process"
mkdir -p batch
for i in $(seq -w 1 1000); do cp in.png "batch/p$i.png"; done
inputs=$(echo batch/*.png)
# Into an empty folder (a clean build), then over the outputs of the last run,
# where the file system also frees 1,000 old files.
hyperfine --warmup 2 --runs 10 -N --export-json batch.json \
    --prepare "sh -c 'rm -rf out && mkdir out'" \
    -n "batch x1000, new outputs" "$kilnconv --type ico24 --out-dir out $inputs"
hyperfine --warmup 2 --runs 10 -N --export-json replace.json \
    -n "batch x1000, replacing outputs" "$kilnconv --type ico24 --out-dir out $inputs"
python3 - <<'EOF'
import json
for name in ("batch", "replace"):
    r = json.load(open(name + ".json"))["results"][0]
    print(f"  {r['command']}: per file {r['median'] / 1000 * 1e6:.1f} us wall (median), "
          f"{(r['user'] + r['system']) / 1000 * 1e6:.1f} us CPU (mean); goal: under 50 us")
EOF
test "$(ls out | wc -l)" -eq 1000 || { echo "batch wrote $(ls out | wc -l) files" >&2; exit 1; }
