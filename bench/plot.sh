#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How the plot's cost grows with its number of segments: `plot 'Sin(x); Cos(x); x' --n N` to a PNG by
# drovane-calc and by the native floor (bench/native/native_plot, the same picture), N = 10^3 to 10^6,
# each as the elapsed time and the peak resident memory, the median of interleaved rounds (the order of
# the two turned each round), with the exponents of least-squares fits of log(time) on log(N).
#
#   bench/plot.sh [BUILD_FOLDER] [ROUNDS]     # defaults: build, 5
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$here/build}")
rounds=${2:-5}
calc=$build/cli/drovane-calc
native=$build/bench/native/native_plot
[ -x "$calc" ] && [ -x "$native" ] || { echo "no drovane-calc or native_plot in $build (build with DROVANE_BENCH=ON)" >&2; exit 2; }
sizes=(1000 10000 100000 1000000)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_DATA_HOME=$work/data XDG_STATE_HOME=$work/state XDG_CONFIG_HOME=$work/config
cd "$work"

# One run: "seconds kilobytes"; the clock of the shell, as /usr/bin/time's counts in 10 ms steps.
measure() {
    local start=$EPOCHREALTIME
    /usr/bin/time -f "%M" -o "$work/time" "$@" >/dev/null 2>&1
    local end=$EPOCHREALTIME
    echo "$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", b - a }') $(cat "$work/time")"
}
run() { # tool n
    case $1 in
        drovane) measure "$calc" --no-save plot 'Sin(x); Cos(x); x' --n "$2" --output g.png ;;
        native) measure "$native" n.png "$2" ;;
    esac
}

: >"$work/results"
tools=(drovane native)
for ((r = 0; r < rounds; r++)); do
    for n in "${sizes[@]}"; do
        for ((i = 0; i < ${#tools[@]}; i++)); do
            tool=${tools[$(((i + r) % ${#tools[@]}))]}
            echo "$tool $n $(run "$tool" "$n")" >>"$work/results"
        done
    done
done

echo "Load average $(cut -d' ' -f1-3 /proc/loadavg) at the end; medians of $rounds interleaved rounds."
python3 - "$work/results" <<'PY'
import math, statistics, sys
rows = [line.split() for line in open(sys.argv[1])]
def median(tool, n, field):
    return statistics.median(float(r[2 + field]) for r in rows if r[0] == tool and r[1] == str(n))
def slope(xs, ys):
    lx = [math.log10(x) for x in xs]
    ly = [math.log10(max(y, 1e-9)) for y in ys]
    mx, my = sum(lx) / len(lx), sum(ly) / len(ly)
    return sum((a - mx) * (b - my) for a, b in zip(lx, ly)) / sum((a - mx) ** 2 for a in lx)
sizes = sorted({int(r[1]) for r in rows})
print()
print("| N | drovane-calc | peak RSS | native | peak RSS | ratio |")
print("|---|---|---|---|---|---|")
for n in sizes:
    d, nat = median("drovane", n, 0), median("native", n, 0)
    print(f"| {n:,} | {d * 1000:.1f} ms | {median('drovane', n, 1) / 1024:.1f} MB "
          f"| {nat * 1000:.1f} ms | {median('native', n, 1) / 1024:.1f} MB | {d / nat:.2f}× |")
print()
# Time fitted from 10^4 up and over the last decade alone: below 10^5 both are mostly the start of the process.
big = [n for n in sizes if n >= 10000]
for tool in ("drovane", "native"):
    t = slope(big, [median(tool, n, 0) for n in big])
    last = slope(sizes[-2:], [median(tool, n, 0) for n in sizes[-2:]])
    m = slope(sizes, [median(tool, n, 1) for n in sizes])
    print(f"{tool}: time exponent {t:.2f} (N ≥ {big[0]:,}), {last:.2f} ({sizes[-2]:,} → {sizes[-1]:,}); "
          f"peak RSS exponent {m:.2f}")
PY
