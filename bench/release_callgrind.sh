#!/usr/bin/env bash
# A stroke's release under callgrind: the instructions (Ir), those of the live
# preview (SaveTemp) among them, and the calls of the icon decoder ReadIcon and
# of the encoder's first pass per release. Counted
# on runs of 1 and 101 releases (BM_StrokeReleaseCounted in release_bench),
# so that start-up falls out of the difference:
#   per release = (run of 101 - run of 1) / 100.
# Needs valgrind; not part of the tests. Figures: bench/README.md.
#
#   bench/release_callgrind.sh [path/to/release_bench]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
bench=$(realpath "${1:-$here/../build/bench/release_bench}")
command -v valgrind >/dev/null || { echo "missing: valgrind" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs one count of releases; leaves the profile in $work/<count>.out.
profile() {
    valgrind --tool=callgrind --callgrind-out-file="$work/$1.out" "$bench" \
        --benchmark_filter="BM_StrokeReleaseCounted/$1/" >"$work/$1.log" 2>&1 ||
        { cat "$work/$1.log" >&2; echo "failed: $1 releases" >&2; exit 1; }
}

# The Ir total of a profile.
instructions() {
    sed -n 's/^==[0-9]*== Collected : \([0-9]*\)$/\1/p' "$work/$1.log"
}

# How often functions whose name starts with $2 were called in profile $1:
# the calls= lines under every call to them.
calls() {
    awk -v name="$2" '
        # fn= and cfn= share one table of names: "(id) name" at first, "(id)" after.
        /^c?fn=/ {
            id = $0; sub(/^c?fn=/, "", id); sub(/\).*/, ")", id)
            rest = $0; sub(/^c?fn=\([0-9]+\) ?/, "", rest)
            if (rest != "") names[id] = rest
            hit = /^cfn=/ && index(names[id], name) == 1
            next
        }
        /^calls=/ && hit { split($1, c, "="); total += c[2]; hit = 0 }
        END { print total + 0 }' "$work/$1.out"
}

# The inclusive Ir of the function whose name starts with $2 in profile $1.
inclusive() {
    callgrind_annotate --inclusive=yes "$work/$1.out" 2>/dev/null |
        awk -v name="$2" '{ f = $0; sub(/^ *[0-9,]+ \([^)]*\) +/, "", f); sub(/^[^:]*:/, "", f) }
            index(f, name) == 1 { gsub(/,/, "", $1); print $1; found = 1; exit }
            END { if (!found) print 0 }'
}

profile 1
profile 101

per() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", (b - a) / 100 }'; }
row() { printf '  %-34s %12s\n' "$1" "$2"; }
echo "== A stroke's release (callgrind), per release"
row "instructions (Ir)" "$(per "$(instructions 1)" "$(instructions 101)")"
row "  of which SaveTemp" "$(per "$(inclusive 1 'SaveTemp(')" "$(inclusive 101 'SaveTemp(')")"
row "ReadIcon calls (decodes)" "$(per "$(calls 1 ReadIcon\()" "$(calls 101 ReadIcon\()")"
row "firstPassBytes calls (encodes)" \
    "$(per "$(calls 1 firstPassBytes\()" "$(calls 101 firstPassBytes\()")"
