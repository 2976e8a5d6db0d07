#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every fuzz target of a build for SECONDS each, JOBS at a time, from the seeds in fuzz/corpus/<name>/.
# New inputs go to BUILD_FUZZ_DIR/work/<name>/, crashes, leaks and slow inputs to BUILD_FUZZ_DIR/findings/<name>/.
# fuzz/<name>.options holds a target's own libFuzzer flags, one line "dicts: a b" the dictionaries it
# shares (fuzz/a.dict, fuzz/b.dict) besides its own fuzz/<name>.dict.
# Usage: fuzz/run.sh BUILD_FUZZ_DIR [SECONDS] [JOBS] [TARGET...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="$(cd "$1" && pwd)"
seconds="${2:-60}"
jobs="${3:-4}"
shift $(( $# < 3 ? $# : 3 ))

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in "$bin"/fuzz_*; do [ -x "$exe" ] && targets+=("$(basename "$exe" | sed 's/^fuzz_//')"); done
fi
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets in $bin" >&2; exit 2; }

run_one() {
  local name="$1" here="$2" bin="$3" seconds="$4"
  local work="$bin/work/$name" found="$bin/findings/$name" log="$bin/logs/$name.log"
  local scratch="$bin/tmp/$name" dict="$bin/dicts/$name.dict" options="$here/$name.options"
  mkdir -p "$work" "$found" "$bin/logs" "$bin/dicts" "$here/corpus/$name"
  rm -rf "$scratch" && mkdir -p "$scratch"
  local flags=() shared=()
  if [ -f "$options" ]; then
    read -r -a shared <<<"$(sed -n 's/^dicts://p' "$options")"
    read -r -a flags <<<"$(grep -v '^dicts:' "$options" | grep -v '^#' | tr '\n' ' ')"
  fi
  : >"$dict"
  for d in "${shared[@]}" "$name"; do [ -f "$here/$d.dict" ] && cat "$here/$d.dict" >>"$dict"; done
  local dictFlag=()
  [ -s "$dict" ] && dictFlag=(-dict="$dict")
  # The target's budget reports loops that a stop cannot end within half a second; -timeout is the backstop.
  # Scratch files live in the target's own folder of the build, removed when the run ends.
  TMPDIR="$scratch" "$bin/fuzz_$name" "$work" "$here/corpus/$name" "${dictFlag[@]}" -max_total_time="$seconds" \
    -timeout=3 -rss_limit_mb=2048 -malloc_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$found/" \
    "${flags[@]}" >"$log" 2>&1 || true
  rm -rf "$scratch"
}
export -f run_one

printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$here" "$bin" "$seconds"

status=0
printf '%-12s %12s %8s %14s %9s\n' target runs exec/s longest-bytes findings
for name in "${targets[@]}"; do
  log="$bin/logs/$name.log"
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  rate=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  longest=$(grep -o 'longest input tried: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || echo "?")
  findings=$(find "$bin/findings/$name" -type f | wc -l)
  printf '%-12s %12s %8s %14s %9s\n' "$name" "${execs:-?}" "${rate:-?}" "${longest:-?}" "$findings"
  [ "$findings" -eq 0 ] || { status=1; find "$bin/findings/$name" -type f -printf '    %p\n'; }
done
exit $status
