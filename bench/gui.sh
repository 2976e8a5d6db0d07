#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times the desktop program against two desktop calculators from Debian (galculator, qalculate-gtk) on a
# private X server (Xvfb) with a window manager (openbox): the time from launch to the first viewable
# window, the resident memory two seconds later, and the delay from the last key to the result on screen.
# Each round runs every program once, the order turned by one each round, so that a change of load falls
# on all alike; the figures are medians over the rounds. A first, unmeasured round warms the caches and
# leaves out a program that does not start or show its result.
#
# One round of one program is bench/gui_probe (built with the bench group of scripts/install-deps.sh):
# it sees the window by the server's events and the result by reading the window back after the key, in
# the region where the program shows its result. drovane shows the result of the line as it is typed, so
# its last key is the expression's last character; the two peers compute on Enter, so theirs is Enter.
#
# Usage: bench/gui.sh [BUILD_FOLDER] [ROUNDS]     (defaults: build, 5)
# GUI_DISPLAY=N takes the display :N (the default is the first free one). Needs no terminal and no network.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath "${1:-$root/build}")"
rounds="${2:-5}"
probe="$build/bench/gui_probe"
drovane="$build/app/drovane"
[ -x "$drovane" ] || { echo "no drovane in $build/app (build with DROVANE_GUI=ON)" >&2; exit 2; }
[ -x "$probe" ] || { echo "no gui_probe in $build/bench (scripts/install-deps.sh bench, then build)" >&2; exit 2; }
for tool in Xvfb openbox xprop; do
  command -v "$tool" >/dev/null || { echo "no $tool (scripts/install-deps.sh bench)" >&2; exit 2; }
done
[ "$rounds" -ge 5 ] || { echo "at least 5 rounds" >&2; exit 2; }

work="$(mktemp -d "$build/gui.XXXXXX")"
xvfb="" wm=""
cleanup() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
cd "$work" || exit 2

# The server reports its display number on a descriptor once it accepts clients.
if [ -n "${GUI_DISPLAY:-}" ]; then
  Xvfb ":$GUI_DISPLAY" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>display.txt </dev/null >xvfb.log 2>&1 &
else
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>display.txt </dev/null >xvfb.log 2>&1 &
fi
xvfb=$!
for _ in $(seq 100); do [ -s display.txt ] && break; sleep 0.05; done
[ -s display.txt ] || { echo "Xvfb did not start:" >&2; cat xvfb.log >&2; exit 2; }
export DISPLAY=":$(head -n 1 display.txt)"

# Every program in a home of its own, the same for all of its rounds (a second start, as a user has it),
# without a session bus or an accessibility bridge, drawn by X itself whatever the caller's platform is.
unset DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER XDG_CURRENT_DESKTOP DESKTOP_SESSION
export NO_AT_BRIDGE=1 GTK_A11Y=none QT_ACCESSIBILITY=0 QT_QPA_PLATFORM=xcb GDK_BACKEND=x11 LANG=C.UTF-8 LC_ALL=C.UTF-8
home() { # name: sets the variables of a private home
  local h="$work/home-$1"
  mkdir -p "$h/runtime" && chmod 700 "$h/runtime"
  export HOME="$h" XDG_CONFIG_HOME="$h/config" XDG_DATA_HOME="$h/data" XDG_STATE_HOME="$h/state" \
    XDG_CACHE_HOME="$h/cache" XDG_RUNTIME_DIR="$h/runtime"
}
home wm
openbox --sm-disable </dev/null >openbox.log 2>&1 &
wm=$!
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.05; done

# Each tool: how it starts, and where in its window the result shows (fractions of its width and height):
# drovane's whole window, as it paints the echo of the key and the result in one pass; the peers' result
# areas in their default layout (galculator's display; qalculate-gtk's result below its status line).
expression='12345*6789' # 83810205
tools=(drovane galculator qalculate-gtk)
declare -A start=([drovane]="$drovane" [galculator]=galculator [qalculate-gtk]=qalculate-gtk)
declare -A keys=([drovane]="--type $expression" [galculator]="--type $expression --enter"
  [qalculate-gtk]="--type $expression --enter")
declare -A region=([drovane]=0,0,1,1 [galculator]=0,0.07,1,0.26 [qalculate-gtk]=0,0.25,1,0.39)
declare -A state # ok, failed, missing
mkdir -p data && cp "$build/data/prime.txt" "$build/data/Help.rtf" data/ 2>/dev/null

# One round of one tool; sets `figures` to "window_ms rss_kib key_ms", empty when it failed.
run() {
  local line
  home "$1"
  # shellcheck disable=SC2086 # the keys' options are words
  line=$(cd "$work/data" && "$probe" ${keys[$1]} --region "${region[$1]}" -- "${start[$1]}" </dev/null 2>>"$work/$1.log")
  figures=""
  [[ "$line" =~ ^window_ms=([0-9.]+)\ rss_kib=([0-9]+)\ key_ms=([0-9.]+)$ ]] || return
  figures="${BASH_REMATCH[1]} ${BASH_REMATCH[2]} ${BASH_REMATCH[3]}"
}

declare -A times memory delays
for tool in "${tools[@]}"; do
  if [ "$tool" != drovane ] && ! command -v "${start[$tool]}" >/dev/null; then state[$tool]=missing; continue; fi
  run "$tool"
  if [ -n "$figures" ]; then state[$tool]=ok; else state[$tool]=failed; fi
done
for ((round = 0; round < rounds; round++)); do
  list=()
  for tool in "${tools[@]}"; do [ "${state[$tool]}" = ok ] && list+=("$tool"); done
  n=${#list[@]}
  for ((i = 0; i < n; i++)); do
    tool=${list[$(((i + round) % n))]}
    run "$tool"
    [ -n "$figures" ] || { state[$tool]=failed; continue; }
    read -r w r k <<<"$figures"
    times[$tool]+="$w " memory[$tool]+="$r " delays[$tool]+="$k "
  done
done

median() { tr ' ' '\n' <<<"$1" | grep . | sort -g | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
declare -A med
for tool in "${tools[@]}"; do
  [ "${state[$tool]}" = ok ] || continue
  med[$tool,window]=$(median "${times[$tool]}")
  med[$tool,memory]=$(awk -v k="$(median "${memory[$tool]}")" 'BEGIN { print k / 1024 }')
  med[$tool,key]=$(median "${delays[$tool]}")
done
cell() { # tool figure
  case "${state[$1]}" in
    ok) case "$2" in
          window) awk -v v="${med[$1,window]}" 'BEGIN { printf "%.0f ms", v }' ;;
          memory) awk -v v="${med[$1,memory]}" 'BEGIN { printf "%.1f MiB", v }' ;;
          key) awk -v v="${med[$1,key]}" 'BEGIN { printf (v < 10 ? "%.2f ms" : "%.0f ms"), v }' ;;
        esac ;;
    failed) echo failed ;;
    *) echo - ;;
  esac
}
le() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a <= b) }'; }

echo "Machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the end; Xvfb $DISPLAY with openbox;"
echo "medians of $rounds rounds. Last key: drovane the expression's last character (the result shows as it is"
echo "typed), the peers Enter (they compute on Enter). Expression: $expression."
echo
printf '| figure |'; for tool in "${tools[@]}"; do printf ' %s |' "$tool"; done; echo ' drovane ahead |'
printf '|---|'; for _ in "${tools[@]}"; do printf -- '---|'; done; echo '---|'
declare -A name=([window]='launch to the first window' [memory]='resident memory 2 s later'
  [key]='last key to the result on screen')
for figure in window memory key; do
  printf '| %s |' "${name[$figure]}"
  for tool in "${tools[@]}"; do printf ' %s |' "$(cell "$tool" "$figure")"; done
  ahead=yes
  if [ "${state[drovane]}" != ok ]; then
    ahead=no
  else
    for tool in "${tools[@]:1}"; do
      [ "${state[$tool]}" = ok ] || continue
      le "${med[drovane,$figure]}" "${med[$tool,$figure]}" || ahead=no
    done
  fi
  echo " $ahead |"
done
