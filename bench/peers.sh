#!/usr/bin/env bash
# Times drovane-calc against other calculators from Debian, as whole processes, doing the same work:
#   10,000 different small expressions in one process, a 100,000-term sum of sin(k), 25000! with all its
#   digits, and one expression as a whole process (start-up included).
# Prints the median wall time of each and the ratio peer / drovane-calc (above 1: drovane-calc is ahead).
# Usage: bench/peers.sh [PATH/TO/drovane-calc] [REPEATS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
calc_bin="$(realpath "${1:-$root/build/cli/drovane-calc}")"
repeats="${2:-5}"
limit=120 # seconds; a slower run is shown as ">120 s"

[ -x "$calc_bin" ] || { echo "no drovane-calc at $calc_bin (make build first)" >&2; exit 2; }

need=()
for tool in qalc:qalc bc:bc calc:apcalc /usr/bin/python3:python3; do
  command -v "${tool%%:*}" >/dev/null 2>&1 || need+=("${tool##*:}")
done
if [ ${#need[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
py=/usr/bin/python3

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" # drovane-calc reads and writes its files in the working folder

# The same 10,000 expressions in each syntax: arithmetic, powers, a square root.
awk 'BEGIN { for (i = 1; i <= 10000; i++)
  printf "(%d+%d)*%d/%d-%d^2+SQRT(%d)\n", i, i % 97, i % 13 + 1, i % 7 + 1, i % 11, i }' > exprs.txt
sed 's/SQRT/Sqrt/' exprs.txt > exprs.drovane
sed 's/SQRT/sqrt/' exprs.txt > exprs.lower
{ echo 'import math'; sed 's/SQRT/math.sqrt/; s/\^/**/; s/.*/print(&)/' exprs.txt; } > exprs.py
{ echo 'from math import factorial; import sys'
  echo 'hasattr(sys, "set_int_max_str_digits") and sys.set_int_max_str_digits(0)'
  echo 'print(factorial(25000))'; } > fact.py

# Row name, then for each tool the command line.
rows=(many sum fact one)
declare -A title=([many]="10,000 expressions" [sum]="100,000-term sum of sin(k)" [fact]="25000! (all digits)"
                  [one]="one expression (start-up)")
declare -A cmd
cmd[many,drovane]="\"$calc_bin\" --no-save --no-ask < exprs.drovane"
cmd[many,qalc]="qalc -defaults -t -f exprs.lower < /dev/null"
cmd[many,bc]="bc -l exprs.lower < /dev/null"
cmd[many,calc]="calc -q -f exprs.lower < /dev/null"
cmd[many,python3]="$py exprs.py"
cmd[sum,drovane]="\"$calc_bin\" --no-save --no-ask 'Sum(Sin(k),[k,1,100000])'"
cmd[sum,qalc]="qalc -defaults -t 'sum(sin(x), 1, 100000, x)' < /dev/null"
cmd[sum,bc]="echo 's=0; for (k=1; k<=100000; k++) s+=s(k); s' | bc -l"
cmd[sum,calc]="calc -q 's=0; for (k=1; k<=100000; k++) s+=sin(k); print s' < /dev/null"
cmd[sum,python3]="$py -c 'import math; print(sum(math.sin(k) for k in range(1, 100001)))'"
cmd[fact,drovane]="\"$calc_bin\" --no-save factorial 25000"
cmd[fact,qalc]="qalc -defaults -t -set 'exp 0' '25000!' < /dev/null"
cmd[fact,bc]="echo 'r=1; for (i=2; i<=25000; i++) r*=i; r' | BC_LINE_LENGTH=0 bc"
cmd[fact,calc]="calc -q 'print fact(25000)' < /dev/null"
cmd[fact,python3]="$py fact.py"
cmd[one,drovane]="\"$calc_bin\" --no-save --no-ask '(1+2)*3/4-5^2+Sqrt(6)'"
cmd[one,qalc]="qalc -defaults -t '(1+2)*3/4-5^2+sqrt(6)' < /dev/null"
cmd[one,bc]="echo '(1+2)*3/4-5^2+sqrt(6)' | bc -l"
cmd[one,calc]="calc -q '(1+2)*3/4-5^2+sqrt(6)' < /dev/null"
cmd[one,python3]="$py -c 'import math; print((1+2)*3/4-5**2+math.sqrt(6))'"
tools=(drovane qalc bc calc python3)

# Median of REPEATS wall times in seconds (more repeats for the start-up row); "" after a failure.
median_time() {
  local command="$1" n="$2" times=() i start end
  for ((i = 0; i < n; i++)); do
    start=$EPOCHREALTIME
    local rc=0
    timeout "$limit" bash -c "$command" > out.txt 2> err.txt || rc=$?
    if [ $rc -eq 124 ]; then echo "timeout"; return; fi
    if [ $rc -ne 0 ]; then echo ""; return; fi
    end=$EPOCHREALTIME
    times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", b - a }')")
  done
  printf '%s\n' "${times[@]}" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

show() { # seconds -> "12.3 ms"
  awk -v s="$1" -v limit="$limit" 'BEGIN { if (s == "") print "failed"; else if (s == "timeout") printf ">%d s", limit; else if (s < 1) printf "%.1f ms", s * 1000; else printf "%.2f s", s }'
}

printf '%-28s' "work (median of $repeats)"
printf ' | %-22s' "drovane-calc" qalc bc "calc (apcalc)" python3
echo
for row in "${rows[@]}"; do
  n=$repeats; [ "$row" = one ] && n=$((repeats * 4))
  base=""
  printf '%-28s' "${title[$row]}"
  for tool in "${tools[@]}"; do
    t=$(median_time "${cmd[$row,$tool]}" "$n")
    if [ "$tool" = drovane ]; then
      base=$t; cell=$(show "$t")
    elif [ -n "$t" ] && [ "$t" != timeout ] && [ -n "$base" ] && [ "$base" != timeout ]; then
      cell="$(show "$t") ($(awk -v a="$t" -v b="$base" 'BEGIN { printf "%.1fx", a / b }'))"
    else
      cell=$(show "$t")
    fi
    printf ' | %-22s' "$cell"
  done
  echo
done
echo "(x): the peer's time divided by drovane-calc's; above 1 means drovane-calc is faster."
