#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a list of N numbers costs drovane-calc, from N = 10^4 to 10^7: Sum(Range(1,N)), and a typed line
# of N numbers (standard input, shown), each as the elapsed time and the peak resident memory of
# /usr/bin/time, the median of interleaved rounds, with the exponents of least-squares fits of log(time)
# and log(memory above the program's base, a lone "1") on log(N), where each is large enough to measure.
#
#   bench/lists.sh [ROUNDS] [CALC...]     # default: 5 rounds of build/cli/drovane-calc
#
# Several programs (say the build before a change and after it) are measured in the same rounds.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-5}
shift || true
calcs=("$@")
[ ${#calcs[@]} -gt 0 ] || calcs=("$here/build/cli/drovane-calc")
sizes=(10000 100000 1000000 10000000)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_DATA_HOME=$work/data XDG_STATE_HOME=$work/state XDG_CONFIG_HOME=$work/config

for n in "${sizes[@]}"; do
    python3 -c "import sys; sys.stdout.write(','.join(map(str, range(1, $n + 1))) + '\n')" >"$work/typed$n"
done

# One run: "seconds kilobytes" of the command, its output thrown away.
measure() {
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>&1 || true
    cat "$work/time"
}

: >"$work/results"
for ((r = 1; r <= rounds; r++)); do
    for n in "${sizes[@]}"; do
        for c in "${!calcs[@]}"; do
            calc=${calcs[$c]}
            echo "$c base $n $(measure "$calc" --no-save 1)" >>"$work/results"
            echo "$c sum $n $(measure "$calc" --no-save "Sum(Range(1,$n))")" >>"$work/results"
            echo "$c typed $n $(measure sh -c "exec \"\$0\" --no-save <\"\$1\"" "$calc" "$work/typed$n")" >>"$work/results"
        done
    done
done

python3 - "$work/results" "${calcs[@]}" <<'EOF'
import math, statistics, sys
rows = [line.split() for line in open(sys.argv[1])]
calcs = sys.argv[2:]
def median(c, what, n, field):
    return statistics.median(float(r[3 + field]) for r in rows if r[0] == str(c) and r[1] == what and r[2] == str(n))
def slope(xs, ys):
    lx = [math.log10(x) for x in xs]
    ly = [math.log10(max(y, 1e-9)) for y in ys]
    mx, my = sum(lx) / len(lx), sum(ly) / len(ly)
    return sum((a - mx) * (b - my) for a, b in zip(lx, ly)) / sum((a - mx) ** 2 for a in lx)
sizes = sorted({int(r[2]) for r in rows})
for c, calc in enumerate(calcs):
    print(f"{calc}")
    for what, title in (("sum", "Sum(Range(1,N))"), ("typed", "typed list of N numbers")):
        base = statistics.median(median(c, "base", n, 1) for n in sizes)
        print(f"  {title}  (base {base / 1024:.1f} MB)")
        print(f"  {'N':>10} {'time s':>8} {'peak MB':>8} {'B/elem':>7}")
        times, extra = [], []
        for n in sizes:
            t, kb = median(c, what, n, 0), median(c, what, n, 1)
            times.append(t)
            extra.append(max(kb - base, 1) * 1024)
            print(f"  {n:>10} {t:>8.2f} {kb / 1024:>8.1f} {extra[-1] / n:>7.1f}")
        timed = [(n, t) for n, t in zip(sizes, times) if t >= 0.02]  # below, /usr/bin/time's 10 ms steps
        grown = [(n, e) for n, e in zip(sizes, extra) if e >= 1 << 20]  # below, the noise of the base
        fits = []
        if len(timed) >= 2:
            fits.append(f"time {slope(*zip(*timed)):.2f} (N >= {timed[0][0]})")
        if len(grown) >= 2:
            fits.append(f"memory above base {slope(*zip(*grown)):.2f} (N >= {grown[0][0]})")
        print("  exponent: " + ", ".join(fits))
EOF
