#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times drovane-calc against other calculators from Debian (qalc, calc, bc, python3 with numpy) and
# against the small native programs of bench/native/, as whole processes doing the same work.
#
# Every round runs every tool of every row once, the order of the tools turned by one each round, so a
# change of load on the machine falls on all of them alike; the figures are medians over the rounds.
# The measured process is started by the shell itself with its input and output redirected to files:
# nothing runs around it that costs time of its own. A first, unmeasured round drops any tool that takes
# longer than the limit (a watchdog kills it there) and checks that every tool gives the expected answer.
#
# Usage: bench/peers.sh [BUILD_FOLDER] [ROUNDS]     (defaults: build, 9)
# The peers come from `scripts/install-deps.sh bench`; a missing one is shown as "-".
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath "${1:-$root/build}")"
rounds="${2:-9}"
limit=20 # seconds; a slower peer is shown as ">20 s"
drovane="$build/cli/drovane-calc"
native="$build/bench/native"
[ -x "$drovane" ] || { echo "no drovane-calc in $build/cli (build first)" >&2; exit 2; }
[ -x "$native/native_calc" ] || { echo "no native programs in $native (build with DROVANE_BENCH=ON)" >&2; exit 2; }
[ "$rounds" -ge 5 ] || { echo "at least 5 rounds" >&2; exit 2; }
py=/usr/bin/python3
have() { command -v "$1" >/dev/null 2>&1; }
have_numpy() { "$py" -c 'import numpy' 2>/dev/null; }

work="$(mktemp -d "$build/peers.XXXXXX")" # beside the build: safe from cleaners of /tmp
main=$BASHPID
trap '[ "$BASHPID" = "$main" ] && rm -rf "$work"' EXIT # not from the watchdog's subshell
cd "$work" || exit 2
# drovane-calc keeps its files in the user's data folder: a private one, so that no earlier session's
# mem.txt is read at every start of the measured runs.
export XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state"
store="$XDG_DATA_HOME/drovane"
cp "$build/data/prime.txt" prime.txt
# The programs are measured as installed, copied in one piece: a binary the linker has just written
# starts slower on this kernel than the same bytes copied (its pages sit in the cache in small pieces).
mkdir bin && cp "$drovane" "$native"/native_* bin/ || exit 2
drovane="$work/bin/drovane-calc" native="$work/bin"

# The same 10,000 expressions in each syntax: arithmetic, powers, a square root.
awk 'BEGIN { for (i = 1; i <= 10000; i++)
  printf "(%d+%d)*%d/%d-%d^2+SQRT(%d)\n", i, i % 97, i % 13 + 1, i % 7 + 1, i % 11, i }' >exprs.txt
sed 's/SQRT/Sqrt/' exprs.txt >exprs.drovane
sed 's/SQRT/sqrt/' exprs.txt >exprs.lower
{ echo 'import math'; sed 's/SQRT/math.sqrt/; s/\^/**/; s/.*/print(&)/' exprs.txt; } >exprs.py
echo '1+2*3' >one.bc
echo 's=0; for (k=1; k<=100000; k++) s+=s(k); s' >sum.bc
echo 'n=99999; p=0; s=0; for (i=1; i<=n; i++) { x=i/n; c=x*x; s+=(p+c)/2; p=c }; s/n' >integrate.bc
echo 'r=1; for (i=2; i<=25000; i++) r*=i; r' >fact.bc
cat >fact.py <<'EOF'
import math, sys
hasattr(sys, "set_int_max_str_digits") and sys.set_int_max_str_digits(0)
print("25000!=" + str(math.factorial(25000)))
EOF
cat >integrate.py <<'EOF'
n = 99999; p = 0.0; s = 0.0
for i in range(1, n + 1):
    x = i / n; c = x * x; s += (p + c) / 2; p = c
print(s / n)
EOF
cat >integrate_numpy.py <<'EOF'
import numpy as np
x = np.linspace(0, 1, 100000); print(np.trapz(x * x, x))
EOF
cat >roots_numpy.py <<'EOF'
import numpy as np
f = lambda x: x**5 - 5*x**3 + 4*x
x = np.linspace(-3, 3, 100001); y = f(x)
roots = list(x[y == 0])
for k in np.nonzero(y[:-1] * y[1:] < 0)[0]:
    l, r, fl = x[k], x[k + 1], y[k]
    for _ in range(60):
        m = (l + r) / 2; fm = f(m)
        if (fm < 0) == (fl < 0): l, fl = m, fm
        else: r = m
    roots.append((l + r) / 2)
print(sorted(roots))
EOF
cat >roots.py <<'EOF'
f = lambda x: x**5 - 5*x**3 + 4*x
n = 100000; roots = []; x0 = -3.0; f0 = f(x0)
for k in range(1, n + 1):
    x1 = -3 + 6 * k / n; f1 = f(x1)
    if f0 == 0: roots.append(x0)
    elif (f0 < 0) != (f1 < 0):
        l, r, fl = x0, x1, f0
        for _ in range(60):
            m = (l + r) / 2; fm = f(m)
            if (fm < 0) == (fl < 0): l, fl = m, fm
            else: r = m
        roots.append((l + r) / 2)
    x0, f0 = x1, f1
print(roots)
EOF
# A store for the row that saves, as a session leaves it: a few variables and one user function.
printf 'a=2\r\nb=3\r\ndigit=15\r\n' >mem.seed
printf 'f(x)=x^2+1\n' >function.seed

# Each row: its title, its tools, for each tool a command (words separated by tabs, run without a shell),
# a file for standard input, and a fixed text the first output line must hold.
rows=(one save many sum integrate roots roots7 plot plot6 fact prime)
declare -A title=(
  [one]='one expression "1+2*3", whole process, --no-save'
  [save]='the same with the default saving of mem.txt and function.txt'
  [many]='10,000 small mixed expressions on standard input'
  [sum]='Σ sin k, k = 1…100,000 (Sum)'
  [integrate]='∫₀¹ x² (integrate, its default first subdivision; peers: a 100,000-point trapezoid)'
  [roots]='real roots of x⁵−5x³+4x on [−3,3], n = 100,000 (roots)'
  [roots7]='the same at n = 10,000,000'
  [plot]='plot of 3 curves to a 700×560 PNG'
  [plot6]='the same at 1,000,000 segments a curve (--n 1000000)'
  [fact]='25000!, all digits'
  [prime]='first look-up in the prime table (IsPrime(97))')
declare -A cmd stdin expect
T=$'\t'
add() { # row tool stdin expect word...
  local row=$1 tool=$2 in=$3 want=$4
  shift 4
  local IFS=$T
  cmd[$row,$tool]="$*"
  stdin[$row,$tool]=$in
  expect[$row,$tool]=$want
}
add one drovane /dev/null 7 "$drovane" --no-save --no-ask '1+2*3'
add one native /dev/null 7 "$native/native_calc_cxx" '1+2*3'
add one native-c /dev/null 7 "$native/native_calc" '1+2*3'
add one native-static /dev/null 7 "$native/native_calc_static" '1+2*3'
add one qalc /dev/null 7 qalc -defaults -t '1+2*3'
add one bc one.bc 7 bc -q
add one calc /dev/null 7 calc -q '1+2*3'
add one python3 /dev/null 7 "$py" -c 'print(1+2*3)'
add save drovane /dev/null 7 "$drovane" --no-ask '1+2*3'
add save native /dev/null 7 "$native/native_save" "$store"
add many drovane exprs.drovane '' "$drovane" --no-save --no-ask
add many native exprs.drovane '' "$native/native_calc"
add many qalc /dev/null '' qalc -defaults -t -f exprs.lower
add many bc /dev/null '' bc -l -q exprs.lower
add many calc /dev/null '' calc -q -f exprs.lower
add many python3 /dev/null '' "$py" exprs.py
add sum drovane /dev/null 1.84777 "$drovane" --no-save --no-ask 'Sum(Sin(k),[k,1,100000])'
add sum native /dev/null 1.84777 "$native/native_sum" 100000
add sum qalc /dev/null 1.84777 qalc -defaults -t 'sum(sin(x), 1, 100000, x)'
add sum bc sum.bc 1.84777 bc -l -q
add sum calc /dev/null 1.84777 calc -q 's=0; for (k=1; k<=100000; k++) s+=sin(k); print s'
add sum python3 /dev/null 1.84777 "$py" -c 'import math; print(sum(math.sin(k) for k in range(1, 100001)))'
add integrate drovane /dev/null 0.3333333333 "$drovane" --no-save integrate 'x^2' --from 0 --to 1
add integrate native /dev/null 0.33 "$native/native_integrate" 99999
add integrate bc integrate.bc .33 bc -l -q
add integrate calc /dev/null 0.33 calc -q 'n=99999; p=0; s=0; for (i=1; i<=n; i++) { x=i/n; c=x*x; s+=(p+c)/2; p=c }; print s/n'
add integrate python3 /dev/null 0.33 "$py" integrate.py
add integrate numpy /dev/null 0.33 "$py" integrate_numpy.py
add roots drovane /dev/null '' "$drovane" --no-save roots 'x^5-5*x^3+4*x' --from -3 --to 3 --n 100000
add roots native /dev/null '' "$native/native_roots" 100000
add roots python3 /dev/null '' "$py" roots.py
add roots numpy /dev/null '' "$py" roots_numpy.py
add roots7 drovane /dev/null '' "$drovane" --no-save roots 'x^5-5*x^3+4*x' --from -3 --to 3 --n 10000000
add roots7 native /dev/null '' "$native/native_roots" 10000000
add plot drovane /dev/null '' "$drovane" --no-save plot 'Sin(x); Cos(x); x' --output g.png
add plot native /dev/null '' "$native/native_plot" n.png
add plot6 drovane /dev/null '' "$drovane" --no-save plot 'Sin(x); Cos(x); x' --n 1000000 --output g.png
add plot6 native /dev/null '' "$native/native_plot" n.png 1000000
add fact drovane /dev/null 25000!=54479 "$drovane" --no-save factorial 25000
add fact native /dev/null 25000!=54479 "$native/native_fact" 25000
add fact qalc /dev/null '' qalc -defaults -t -set 'exp 0' '25000!'
add fact bc fact.bc '' env BC_LINE_LENGTH=0 bc -q
add fact calc /dev/null '' calc -q 'print fact(25000)'
add fact python3 /dev/null 25000!=54479 "$py" fact.py
add prime drovane /dev/null 1 "$drovane" --no-save --no-ask 'IsPrime(97)'
add prime native /dev/null 1 "$native/native_prime" prime.txt 97
tools=(drovane native native-c native-static qalc bc calc python3 numpy)
peers=(qalc bc calc python3 numpy)
available() {
  case "$1" in
    qalc | bc | calc) have "$1" ;;
    python3) [ -x "$py" ] ;;
    numpy) [ -x "$py" ] && have_numpy ;;
    *) true ;;
  esac
}

# Runs one command once; sets `seconds` (empty on a failure). With a watchdog only when probing.
run() { # row tool watchdog
  local key="$1,$2" words start end rc
  IFS=$T read -r -a words <<<"${cmd[$key]}"
  # The save row's store, in drovane-calc's data folder, where the native save rewrites the same file: both
  # syncs carry the same folder.
  if [ "$1" = save ]; then
    mkdir -p -m 700 "$store" && install -m 600 mem.seed "$store/mem.txt" && install -m 600 function.seed "$store/function.txt"
  fi
  if [ "$3" = yes ]; then
    start=$EPOCHREALTIME
    "${words[@]}" <"${stdin[$key]}" >out.txt 2>err.txt &
    local pid=$!
    # Without the EXIT trap, and ended by SIGKILL: a watchdog stopped before it ran its first command
    # once went through the trap and removed the working folder.
    (trap - EXIT; sleep "$limit" && kill -9 "$pid" 2>/dev/null) >/dev/null 2>&1 &
    local dog=$!
    wait "$pid"
    rc=$?
    end=$EPOCHREALTIME
    kill -9 "$dog" 2>/dev/null
    wait "$dog" 2>/dev/null
    [ $rc -eq 137 ] && { seconds=timeout; return; }
  else
    start=$EPOCHREALTIME
    "${words[@]}" <"${stdin[$key]}" >out.txt 2>err.txt
    rc=$?
    end=$EPOCHREALTIME
  fi
  [ "$1" = save ] && rm -rf "$store" # the other rows start from no store
  seconds=""
  [ $rc -eq 0 ] || return
  local want="${expect[$key]}" first=""
  IFS= read -r -n 4096 first <out.txt
  [ -z "$want" ] || [[ "$first" == *"$want"* ]] || return
  seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", b - a }')
}

declare -A times state # state: ok, failed, timeout, missing
for row in "${rows[@]}"; do
  for tool in "${tools[@]}"; do
    [ -n "${cmd[$row,$tool]+x}" ] || continue
    if ! available "$tool"; then state[$row,$tool]=missing; continue; fi
    run "$row" "$tool" yes
    case "$seconds" in
      "") state[$row,$tool]=failed ;;
      timeout) state[$row,$tool]=timeout ;;
      *) state[$row,$tool]=ok; times[$row,$tool]="" ;;
    esac
  done
done

# A run of one expression lasts about a millisecond, where the load of a shared machine moves single runs
# by as much, and a sync to the disk moves by more: those rows run each tool several times a round (still
# turning the order), so that their medians rest on many runs.
declare -A repeats=([one]=15 [save]=15)
for ((round = 0; round < rounds; round++)); do
  for row in "${rows[@]}"; do
    list=()
    for tool in "${tools[@]}"; do [ "${state[$row,$tool]:-}" = ok ] && list+=("$tool"); done
    n=${#list[@]}
    for ((k = 0; k < ${repeats[$row]:-1}; k++)); do
      for ((i = 0; i < n; i++)); do
        tool=${list[$(((i + round + k) % n))]}
        [ "${state[$row,$tool]}" = ok ] || continue
        run "$row" "$tool" no
        if [ -z "$seconds" ]; then state[$row,$tool]=failed; continue; fi
        times[$row,$tool]+="$seconds "
      done
    done
  done
done

median() { tr ' ' '\n' <<<"$1" | grep . | sort -g | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ms() { awk -v s="$1" 'BEGIN { printf (s < 0.1 ? "%.2f ms" : s < 10 ? "%.1f ms" : "%.2f s"), (s < 10 ? s * 1000 : s) }'; }
declare -A med
cell() { # row tool
  case "${state[$1,$2]:-}" in
    ok) ms "${med[$1,$2]}" ;;
    timeout) echo ">$limit s" ;;
    failed) echo failed ;;
    *) echo - ;;
  esac
}
for key in "${!state[@]}"; do [ "${state[$key]}" = ok ] && med[$key]=$(median "${times[$key]}"); done

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
le() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a <= b) }'; }

echo "Machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the end; medians of $rounds rounds (one expression and the save: $((rounds * ${repeats[one]})) runs of each)."
echo
echo "| work | drovane-calc | best peer | native floor | ratio to native | target | met |"
echo "|---|---|---|---|---|---|---|"
all_met=yes
for row in "${rows[@]}"; do
  d="${med[$row,drovane]:-}"
  best="" bestTool=""
  for tool in "${peers[@]}"; do
    t="${med[$row,$tool]:-}"
    [ -n "$t" ] || continue
    if [ -z "$best" ] || le "$t" "$best"; then best=$t bestTool=$tool; fi
  done
  nat="${med[$row,native]:-}"
  bestCell="—"; [ -n "$best" ] && bestCell="$bestTool $(ms "$best")"
  # Peers that time out or fail are behind drovane-calc by definition.
  natCell="—"; [ -n "$nat" ] && natCell=$(ms "$nat")
  if [ "$row" = one ]; then
    natCell="C++ $natCell"
    [ -n "${med[one,native-c]:-}" ] && natCell+=", C stdio $(ms "${med[one,native-c]}")"
    [ -n "${med[one,native-static]:-}" ] && natCell+=", fully static $(ms "${med[one,native-static]}")"
  fi
  ratioCell="—"; [ -n "$nat" ] && [ -n "$d" ] && ratioCell="$(ratio "$d" "$nat")×"
  met=yes target=""
  beats_peers() { [ -z "$best" ] || le "$d" "$best" || met=no; }
  case "$row" in
    # Linked as a Debian program, drovane-calc starts the shared C++ library, which bc and calc (C
    # programs) do not: the C++ floor itself starts slower than they do, so the C++ floor is the target.
    one) target="≤ 1.3× the dynamic C++ floor"
      le "$d" "$(awk -v n="$nat" 'BEGIN { print n * 1.3 }')" || met=no ;;
    save) target="≤ 1.1× a native durable save"
      le "$d" "$(awk -v n="$nat" 'BEGIN { print n * 1.1 }')" || met=no ;;
    many) target="≤ 1.5× native"; beats_peers; le "$d" "$(awk -v n="$nat" 'BEGIN { print n * 1.5 }')" || met=no ;;
    sum) target="≤ 1.3× native"; beats_peers; le "$d" "$(awk -v n="$nat" 'BEGIN { print n * 1.3 }')" || met=no ;;
    integrate) target="≤ 1.2× native"; beats_peers; le "$d" "$(awk -v n="$nat" 'BEGIN { print n * 1.2 }')" || met=no ;;
    roots | roots7) target="faster than every peer; ≤ 3× native"; beats_peers
      le "$d" "$(awk -v n="$nat" 'BEGIN { print n * 3 }')" || met=no ;;
    plot) target="≤ 1.15× native"; le "$d" "$(awk -v n="$nat" 'BEGIN { print n * 1.15 }')" || met=no ;;
    plot6) target="≤ 1.0× native"; le "$d" "$nat" || met=no ;;
    fact) target="≤ 1.1× native"; beats_peers; le "$d" "$(awk -v n="$nat" 'BEGIN { print n * 1.1 }')" || met=no ;;
    prime) target="≤ 1.5× native"; le "$d" "$(awk -v n="$nat" 'BEGIN { print n * 1.5 }')" || met=no ;;
  esac
  [ -n "$d" ] || met=no
  [ $met = yes ] || all_met=no
  echo "| ${title[$row]} | $(cell "$row" drovane) | $bestCell | $natCell | $ratioCell | $target | $met |"
done
echo
echo "Every tool (median wall time of whole processes):"
echo
printf '| work |'; for tool in "${tools[@]}"; do printf ' %s |' "$tool"; done; echo
printf '|---|'; for tool in "${tools[@]}"; do printf -- '---|'; done; echo
for row in "${rows[@]}"; do
  printf '| %s |' "$row"
  for tool in "${tools[@]}"; do
    if [ -n "${cmd[$row,$tool]+x}" ]; then printf ' %s |' "$(cell "$row" "$tool")"; else printf ' |'; fi
  done
  echo
done
echo
echo "Every target met: $all_met"

# How the programs of the one-expression row are linked (the package's way is PIE, relro, bindnow, the
# stack protector and _FORTIFY_SOURCE) and what the dynamic loader does before each one's main().
linked() { # file
  local dyn syms flags=""
  dyn=$(readelf -dW "$1" 2>/dev/null)
  syms=$(readelf --dyn-syms -W "$1" 2>/dev/null)
  grep -q 'FLAGS_1.*PIE' <<<"$dyn" && flags+="PIE, "
  grep -q GNU_RELRO <<<"$(readelf -lW "$1" 2>/dev/null)" && flags+="relro, "
  grep -qE '\(FLAGS\).*BIND_NOW|FLAGS_1.*NOW' <<<"$dyn" && flags+="bindnow, "
  grep -q __stack_chk_fail <<<"$syms" && flags+="stack protector, "
  grep -q '_chk@' <<<"$syms" && flags+="fortify, "
  echo "${flags%, }"
}
loader() { # row tool: libraries initialised, relocations by symbol, relative relocations
  local words
  IFS=$T read -r -a words <<<"${cmd[$1,$2]}"
  rm -f ld.*
  LD_DEBUG=statistics,libs LD_DEBUG_OUTPUT=ld "${words[@]}" <"${stdin[$1,$2]}" >/dev/null 2>&1
  cat ld.* 2>/dev/null | awk '
    /calling init:/ { n++; sub(/.*calling init: /, ""); sub(/.*\//, ""); names = names (names ? " " : "") $0 }
    /[0-9]+:[[:space:]]*number of relocations:/ && !r { r = $NF }
    /number of relative relocations:/ && !rel { rel = $NF }
    END { printf "%d (%s) | %s | %s", n, names, r, rel }'
  rm -f ld.*
}
echo
echo "One expression: how each program is linked and what the loader does before main() (LD_DEBUG):"
echo
echo "| program | linked | libraries initialised | symbol relocations | relative relocations |"
echo "|---|---|---|---|---|"
for tool in drovane native native-c; do
  [ -n "${cmd[one,$tool]+x}" ] || continue
  IFS=$T read -r -a words <<<"${cmd[one,$tool]}"
  echo "| $(basename "${words[0]}") | $(linked "${words[0]}") | $(loader one "$tool") |"
done
